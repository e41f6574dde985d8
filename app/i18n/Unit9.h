#pragma once
// The language chooser window.
#include "ui_Unit9.h"

#include <QWidget>

class TForm9 : public QWidget, public Ui::TForm9 {
    Q_OBJECT
public:
    explicit TForm9(QWidget *parent = nullptr);
};
