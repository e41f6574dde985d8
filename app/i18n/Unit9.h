#pragma once
// The language chooser window. A choice is written to the language file and takes effect
// at the next start: the program ends after it.
#include "ui_Unit9.h"

#include <QWidget>

class TForm9 : public QWidget, public Ui::TForm9 {
    Q_OBJECT
public:
    explicit TForm9(QWidget *parent = nullptr);

    void OKClick();
    void XClick();

signals:
    // A language was stored: the program must end in its ordinary way.
    void languageChosen();

private:
    void FormCreate();
    void setAccessibleTexts();
};
