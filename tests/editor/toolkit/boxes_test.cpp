/*
 * Checks that the toolkit's message, input and file boxes go through the fixture's scripted dialog
 * provider, `dialogs_`. The provider answers each box from a queue and records what was asked:
 * texts, title, buttons, icon, prompt and mode. It also checks that `qtFilter` rewrites a
 * pipe-separated filter into Qt's form. A second fixture checks that a forgotten modal window
 * fails the test.
 */
#include "boxes.h"

#include <QDialog>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "uitest.h"

namespace miboedit::tk {
namespace {

using testing::UiTest;

class Boxes : public UiTest {};
class UiFixture : public UiTest {};

TEST_F(Boxes, GoThroughTheProviderWithTheirTexts) {
  // The one scripted answer goes to the OK/Cancel box; the single-button box after it needs none.
  dialogs_.messageAnswers = {Answer::Cancel};
  EXPECT_EQ(messageBox(nullptr, "Supprimer ?", Buttons::OkCancel, Icon::Question, "SUPPRESSION"),
            Answer::Cancel);
  EXPECT_EQ(messageBox(nullptr, "Nombre incorrect"), Answer::Ok);  // one button: no script needed
  ASSERT_EQ(dialogs_.messages.size(), 2u);
  EXPECT_EQ(dialogs_.messages[0].title, "SUPPRESSION");
  EXPECT_EQ(dialogs_.messages[0].buttons, Buttons::OkCancel);
  EXPECT_EQ(dialogs_.messages[0].icon, Icon::Question);
  EXPECT_EQ(dialogs_.messages[1].text, "Nombre incorrect");
  EXPECT_EQ(dialogs_.messages[1].title, kDefaultTitle);

  // `std::nullopt` scripts a cancelled input box, which `inputBox` returns as an empty string.
  dialogs_.inputAnswers = {QString("5"), std::nullopt};
  EXPECT_EQ(inputBox(nullptr, "Insérer à quel rang (1 à 9) ?"), "5");
  EXPECT_EQ(inputBox(nullptr, "Supprimer quel rang (1 à 8) ?"), "");  // cancelled
  EXPECT_EQ(dialogs_.inputs[1].prompt, "Supprimer quel rang (1 à 8) ?");

  FileDialog dial;
  dial.fileName = "*.dat";
  dial.title = "Fichier Mibo";
  // File answers are used in call order: the cancel goes to `showOpen`, the path to `showSave`.
  dialogs_.fileAnswers = {std::nullopt, QString("/tmp/a.dat")};
  EXPECT_FALSE(dial.showOpen(nullptr));
  EXPECT_EQ(dial.fileName, "*.dat");  // cancel changes nothing
  EXPECT_TRUE(dial.showSave(nullptr));
  EXPECT_EQ(dial.fileName, "/tmp/a.dat");
  EXPECT_EQ(dialogs_.files[0].mode, FileRequest::Mode::Open);
  EXPECT_EQ(dialogs_.files[1].mode, FileRequest::Mode::Save);
  EXPECT_EQ(dialogs_.files[1].title, "Fichier Mibo");

  EXPECT_EQ(qtFilter("Données Mibo (*.DAT)|*.dat|Tous (*.*)|*.*"),
            "Données Mibo (*.dat *.DAT);;Tous (*.*)");
}

void openAModalDialog() {
  QDialog dialog;
  dialog.setWindowTitle("forgotten");
  dialog.exec();  // the fixture's watchdog closes it
}

TEST_F(UiFixture, FailsATestThatOpensAModalWindow) {
  // `EXPECT_NONFATAL_FAILURE` passes only if the call produces a non-fatal failure whose message
  // contains this text.
  EXPECT_NONFATAL_FAILURE(openAModalDialog(), "a modal window opened: forgotten");
}

}  // namespace
}  // namespace miboedit::tk
