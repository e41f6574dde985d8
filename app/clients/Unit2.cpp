#include "Unit2.h"

// A window of its own even when it has an owner.
TForm2::TForm2(QWidget *parent) : QWidget(parent, Qt::Window) {
    setupUi(this);
}
