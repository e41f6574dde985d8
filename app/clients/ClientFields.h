#pragma once
// The client panel of the main window and the client editor have the same twelve fields;
// any record with fields of those names fills them.
// Each field shows its value from the first character: a long name or address is read from
// its start, as on a card, whatever the field's width.
template <class Form, class Record> void showClientFields(Form &form, const Record &client) {
    const auto show = [](auto *field, const auto &text) {
        field->setText(text);
        field->setCursorPosition(0);
    };
    show(form.Prijmeni, client.Prijmeni);
    show(form.Jmeno, client.Jmeno);
    show(form.JmenoFix, client.JmenoFix);
    show(form.Datum_naroz_den, client.Datum_naroz_den);
    show(form.Datum_naroz_mesic, client.Datum_naroz_mesic);
    show(form.Datum_naroz_rok, client.Datum_naroz_rok);
    show(form.Bydliste1, client.Bydliste1);
    show(form.Bydliste2, client.Bydliste2);
    show(form.Poznamka1, client.Poznamka1);
    show(form.Poznamka2, client.Poznamka2);
    show(form.Telefon, client.Telefon);
    show(form.Email, client.Email);
}
