#pragma once
// The client panel of the main window and the client editor have the same twelve fields;
// any record with fields of those names fills them.
template <class Form, class Record> void showClientFields(Form &form, const Record &client) {
    form.Prijmeni->setText(client.Prijmeni);
    form.Jmeno->setText(client.Jmeno);
    form.JmenoFix->setText(client.JmenoFix);
    form.Datum_naroz_den->setText(client.Datum_naroz_den);
    form.Datum_naroz_mesic->setText(client.Datum_naroz_mesic);
    form.Datum_naroz_rok->setText(client.Datum_naroz_rok);
    form.Bydliste1->setText(client.Bydliste1);
    form.Bydliste2->setText(client.Bydliste2);
    form.Poznamka1->setText(client.Poznamka1);
    form.Poznamka2->setText(client.Poznamka2);
    form.Telefon->setText(client.Telefon);
    form.Email->setText(client.Email);
}
