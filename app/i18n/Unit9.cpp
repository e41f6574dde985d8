#include "Unit9.h"

// A window of its own even when it has an owner.
TForm9::TForm9(QWidget *parent) : QWidget(parent, Qt::Window) {
    setupUi(this);
}
