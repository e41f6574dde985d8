// Wish mode: the wish editor, six wish memories, and playing a wish as a generated program.
#include "shell/Unit19.h"

#include "platform/Dialogs.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "shell/Controls.h"
#include "wishes/Wish.h"

// Whether the wish editor is visible is what tells the mode; no separate flag is kept.
void TForm19::WishesClick() {
    if (MemoWish->isVisible())
        wishModeOff();
    else
        wishModeOn();
}

// Both ways of switching the mode pass through here, so neither the loaded program nor the typed
// wish survives a switch.
void TForm19::discardProgramAndWish() {
    MemoWish->clear();
    NacistMemo.clear();
    VyplnZaklMemoClick();
}

void TForm19::wishModeOn() {
    setVisibleAll(true, MemoWish, Memory1, Memory2, Memory3, Memory4, Memory5, Memory6, MemoryDel,
                  Panelprani);
    setVisibleAll(false, KXToolEdit, MemoPlayShow);
    discardProgramAndWish();
    ZRTGener->setChecked(false);
    setVisibleAll(false, Open, OpenKX, OpenSBZ, OpenPopis, ZR_Tlac, ZRTGener, Panel5);
    setVisibleAll(true, KXTWisch, Panel2);
    // Confirming stays hidden until MemoWishChange finds a client and a wish that canConfirm
    // accepts.
    setVisibleAll(false, Wishes1, Wishes1dole);
    const bool hasClient = requireClient();
    Colortype->setItemIndex(0);
    // Without a client the mode is left again at once; the program and the wish are already
    // discarded by then.
    if (!hasClient) wishModeOff();
}

void TForm19::wishModeOff() {
    setVisibleAll(false, MemoWish, Memory1, Memory2, Memory3, Memory4, Memory5, Memory6, MemoryDel,
                  Panelprani);
    setVisibleAll(true, KXToolEdit, MemoPlayShow);
    discardProgramAndWish();
    ZRTGener->setChecked(false);
    setVisibleAll(true, Open, OpenKX, OpenSBZ, OpenPopis, ZR_Tlac, ZRTGener);
    setVisibleAll(false, KXTWisch, Panel2, Wishes1, Wishes1dole);
    Colortype->setItemIndex(0);
}

void TForm19::MemoWishChange() {
    // While a run goes on, editing leaves the confirm controls as they are.
    if (!m_run.idle()) return;
    const wishes::ClientShown client{Jmeno->text(), Prijmeni->text(), Datum_naroz_den->text(),
                                     Datum_naroz_mesic->text(), Datum_naroz_rok->text()};
    setVisibleAll(wishes::canConfirm(client, MemoWish->toPlainText()), Wishes1, Wishes1dole);
}

void TForm19::Wishes1Click() {
    // Drawn anew with each click, so the same wish can play for a different time: three lines of 7
    // to 16 minutes make 21 to 48 minutes.
    NacistMemo = wishes::wishProgram(Random);
    VyplnZaklMemoClick();
    Zakladmemo->setCurrentRow(0);
    ZRTGener->setChecked(true);
    ZakladMemoCliknulClick();
    ZRTGener->setChecked(true);
    setVisibleAll(false, ZR_Tlac, ZRTGener, Panel5);
    PlayClick();
}

// Stores the wish when MemoryDel has armed UlozitDoPamet, and otherwise recalls the memory into
// the editor.
void TForm19::memoryClick(int n) {
    const QString file = wishes::memoryFile(n);
    if (UlozitDoPamet) {
        // Disarmed whether or not the save works: still armed, the next click on MemoryDel
        // would offer to delete every memory instead of storing again.
        UlozitDoPamet = false;
        MemoryDel->setText(FATisk(601));
        try {
            platform::writeLines(file, MemoWish->toPlainText().split(QLatin1Char('\n')));
        } catch (const platform::IoError &error) {
            // The memory keeps its earlier wish, the editor this one: store again once there
            // is room.
            platform::dialogs().message(platform::failedSaveText(error, file));
        }
        return;
    }
    // Cleared first, so a memory without a file leaves an empty editor rather than the previous
    // wish.
    MemoWish->clear();
    if (platform::fileExists(file))
        MemoWish->setPlainText(platform::readLines(file).join(QLatin1Char('\n')));
}

// The first click arms storing, and a memory button then uses that up; a second click instead asks
// whether to delete all memories.
void TForm19::MemoryDelClick() {
    if (!UlozitDoPamet) {
        UlozitDoPamet = true;
        MemoryDel->setText(FATisk(604));
        return;
    }
    // Disarmed before the question, so answering no also returns the memory buttons to recalling.
    UlozitDoPamet = false;
    MemoryDel->setText(FATisk(601));
    if (!platform::dialogs().confirm(FATisk(602))) return;
    for (int n = 1; n <= wishes::memoryCount; ++n)
        platform::removeFile(wishes::memoryFile(n));
}

void TForm19::InfoWishClick() {
    platform::dialogs().message(FATisk(2022));
}
