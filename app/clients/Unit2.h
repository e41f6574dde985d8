#pragma once
// The client editor window: new clients, editing stored ones, person or animal.
#include "ui_Unit2.h"

#include "clients/ClientFile.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class QLineEdit;
class TForm19;

class TForm2 : public QWidget, public Ui::TForm2 {
    Q_OBJECT
public:
    // `main` is the main window whose client paths the editor reads and sets.
    explicit TForm2(TForm19 *main);

    void NovyClick();
    void EeditClick();
    void nactiClick();
    void SaveClick();
    void ZvireClick();
    void KonecClick();
    // Prepares the window each time the main window opens it.
    void LanguageClick();
    // Places the window in the middle of the screen.
    void centreOnScreen();
    // The short paced wait (longer on a slow computer).
    void TimerSouborAllClick();

    int Languagem = 0;
    bool Editedit = false;
    QString AdresaAkt;
    QString PodadrJm;
    QString ExportFr;
    QString SoubAdrdat;
    bool AnmimalNE = true;
    QTimer TimerSoubor;
    QTimer Timer1;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString FATisk(int id) const;
    void onClick(QAbstractButton *button, void (TForm2::*handler)());
    void setIdentityEnabled(bool enabled);
    void clearFields();
    void showPersonOrAnimalCaptions();
    void setCaptions();
    void setUpKeys();
    void setAccessibleTexts();
    clients::ClientRecord record() const;
    bool refuseUnsafeNames(const clients::ClientRecord &typed);
    void validateOnLeave(QLineEdit *field);
    void moveAlongEnterChain(QLineEdit *from);

    QPointer<TForm19> m_main;
    // Set while the program itself moves the focus or while a refused field is being
    // corrected, so that only the user's leaving of a field is checked.
    bool m_quiet = false;
};
