#pragma once
// The installer's window. It has no controls of use: its creation runs the installation,
// and it is seen only when the installation stopped on an error.
#include "ui_Unit1.h"

#include <QString>
#include <QWidget>

#include <functional>

class TForm1 : public QWidget, public Ui::TForm1 {
    Q_OBJECT
public:
    using Opener = std::function<void(const QString &)>;

    // `shellOpen` stands for the shell's "Open" verb (replaced in unattended runs).
    explicit TForm1(Opener shellOpen, QWidget *parent = nullptr);

    // The installation ran to its end, complete: the installer ends without showing its window.
    bool finished() const { return m_finished; }
    // The installation refused to start, stopped early or could not write everything, and
    // said why: the installer ends with a failure, without showing its window.
    bool stopped() const { return m_stopped; }

    void SetupClick();

private:
    void FormCreate();

    Opener m_shellOpen;
    bool m_finished = false;
    bool m_stopped = false;
};
