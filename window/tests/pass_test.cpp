// SPDX-License-Identifier: GPL-3.0-or-later
// The live pass: after every kind of edit of the source the target equals the whole-text
// pass of the source, although a keystroke replaces only the lines it touched.
#include "WindowFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <QTextBlock>

#include <ostream>
#include <random>

namespace lumaret::window::testing {
namespace {

using LivePass = WindowFixture;

// Lines of the target outside an edit keep their blocks: a full rebuild would lose the
// marks set on them.
TEST_F(LivePass, KeystrokeReplacesOnlyTheLinesItTouches) {
    Click(Form->bt_Source_Latin);
    QStringList lines;
    for (int i = 0; i < 50; ++i)
        lines << QStringLiteral("azul %1 fellawen").arg(i);
    Form->txtSource->SetText(lines.join("\r\n"));
    QTextDocument *target = Form->txtTarget1->document();
    // A block's user state stays with the block object and is -1 on a new one, so it tells a block
    // that was kept from one rebuilt with the same text.
    target->findBlockByNumber(10).setUserState(10);
    target->findBlockByNumber(40).setUserState(40);
    target->findBlockByNumber(25).setUserState(25);

    Form->txtSource->SetSelStart(Form->txtSource->LineIndex(25) + 4);
    Type(Form->txtSource, "ɣ");
    EXPECT_EQ(target->findBlockByNumber(10).userState(), 10);
    EXPECT_EQ(target->findBlockByNumber(40).userState(), 40);
    EXPECT_EQ(Form->txtTarget1->Text(), ExpectedTarget());

    Press(Form->txtSource, Qt::Key_Return);
    EXPECT_EQ(target->findBlockByNumber(10).userState(), 10);
    EXPECT_EQ(target->findBlockByNumber(41).userState(), 40);
    EXPECT_EQ(Form->txtTarget1->Text(), ExpectedTarget());
}

// Edits made while the source raises no change event all reach the next pass.
TEST_F(LivePass, PassCatchesEveryEditSinceTheLastOne) {
    Click(Form->bt_Source_Latin);
    QStringList lines;
    for (int i = 0; i < 30; ++i)
        lines << QStringLiteral("line %1 azul").arg(i);
    Form->txtSource->SetText(lines.join("\r\n"));
    {
        // Only the memo's own signals are blocked. Its document is a separate object and still
        // reports its changes, which is how the edits can be known to the next pass.
        const QSignalBlocker quiet(Form->txtSource);
        QTextCursor cursor(Form->txtSource->document());
        cursor.setPosition(Form->txtSource->document()->findBlockByNumber(20).position());
        cursor.insertText(QStringLiteral("ɣ\nṭ"));
        cursor.setPosition(Form->txtSource->document()->findBlockByNumber(3).position() + 2);
        cursor.insertText(QStringLiteral("ḍ"));
        cursor.setPosition(Form->txtSource->document()->findBlockByNumber(10).position());
        cursor.movePosition(QTextCursor::Down, QTextCursor::KeepAnchor, 2);
        cursor.removeSelectedText();
    }
    // Shows that the target is out of date at this point; otherwise the check after ConvertText
    // would prove nothing about the pass.
    ASSERT_NE(Form->txtTarget1->Text(), ExpectedTarget());
    Form->ConvertText(Form->txtSource);
    EXPECT_EQ(Form->txtTarget1->Text(), ExpectedTarget());
}

// One run of random edits. The buttons are pointers to members because the table is built before
// there is a window to take them from.
struct RandomCase {
    const char *name;
    TSpeedButton *Tfrm_Tifinagh_Convert::*sourceButton;
    TSpeedButton *Tfrm_Tifinagh_Convert::*targetButton;
    bool wrap;
    // Ends with a null, which is where QString::fromUtf16 stops reading.
    const char16_t *letters; // what the user types most
    unsigned seed;
};

// GoogleTest finds this by argument type and prints the name in a failure instead of the struct's
// raw bytes.
void PrintTo(const RandomCase &c, std::ostream *os) {
    *os << c.name;
}

const RandomCase kRandomCases[] = {
    {"LatinToTifinagh", &Tfrm_Tifinagh_Convert::bt_Source_Latin,
     &Tfrm_Tifinagh_Convert::bt_Target_Tifinagh, false, u"abdegiklmnrstuwyzḍḥɛɣṣṭẓTE-", 1},
    {"ArabicToTifinagh", &Tfrm_Tifinagh_Convert::bt_Source_Arabic,
     &Tfrm_Tifinagh_Convert::bt_Target_Tifinagh, false, u"أاببتدرزسغفلمنويّـَُِئؤةى", 2},
    {"TifinaghToArabicWrapped", &Tfrm_Tifinagh_Convert::bt_Source_Tifinagh,
     &Tfrm_Tifinagh_Convert::bt_Target_Arabic, true, u"ⴰⴱⴳⴷⴹⴻⴼⴽⵀⵃⵄⵇⵉⵊⵍⵎⵏⵓⵔⵖⵙⵚⵛⵜⵟⵡⵢⵣⵥⵯ", 3},
    {"ArabicToLatin", &Tfrm_Tifinagh_Convert::bt_Source_Arabic,
     &Tfrm_Tifinagh_Convert::bt_Target_Latin, false, u"أاببتدرزسغفلمنويّـَُِ", 4},
    {"LatinToArabicWrapped", &Tfrm_Tifinagh_Convert::bt_Source_Latin,
     &Tfrm_Tifinagh_Convert::bt_Target_Arabic, true, u"abdegiklmnrstuwyzḍḥɛɣṣṭẓ", 5},
};

// WindowFixture already brings the GoogleTest base class, so only the parameter interface is
// added; TestWithParam would bring that base a second time.
class RandomEdits : public WindowFixture, public ::testing::WithParamInterface<RandomCase> {
  protected:
    // The test seeds it from its case before the first draw, so each case repeats its own run.
    std::mt19937 Random;

    // Both ends can come up, and low must not exceed high.
    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(Random); }

    // About one character in ten comes from the extra set. All the letters are in the BMP, so
    // picking a single code unit never yields half of a pair. A count of 0 gives an empty text.
    QString Letters(int count) {
        const QString letters = QString::fromUtf16(GetParam().letters);
        // Now and then something the user might paste: other scripts, a no-break space, a
        // line separator that stays inside its line, a tab.
        const QString extra = QStringLiteral("aⵣز \u00A0\u2028\t.,!0");
        QString text;
        for (int i = 0; i < count; ++i)
            text += Between(0, 9) == 0 ? extra[Between(0, extra.size() - 1)]
                                       : letters[Between(0, letters.size() - 1)];
        return text;
    }

    // A text with every kind of line break the clipboard may bring.
    QString PastedText() {
        static const char *const kBreaks[] = {"\r\n", "\n", "\r", "\r\n\r\n"};
        QString text;
        const int pieces = Between(1, 5);
        for (int i = 0; i < pieces; ++i) {
            // A piece may be empty, so breaks can meet: "\r", an empty piece and "\n" put the two
            // characters side by side as "\r\n".
            text += Letters(Between(0, 12));
            // There is a break between any two pieces, and after the last one in a third of the
            // texts, so texts end both with and without a break.
            if (i + 1 < pieces || Between(0, 2) == 0)
                text += QLatin1StringView(kBreaks[Between(0, 3)]);
        }
        return text;
    }

    // Sets the start before the length, since the length counts from the start, and caps it at
    // what is left of the text. With a maxLength of 0 it just moves the cursor to a random place.
    void SelectRandomly(int maxLength) {
        controls::TAbjMemo &memo = *Form->txtSource;
        const int length = memo.Text().size();
        const int start = Between(0, length);
        memo.SetSelStart(start);
        memo.SetSelLength(Between(0, std::min(maxLength, length - start)));
    }

    // One edit; returns its description.
    std::string Edit() {
        controls::TAbjMemo *source = Form->txtSource;
        // Fourteen equally likely values; 0 to 2 type at the cursor, where the last edit left it,
        // and 13 falls to the default.
        switch (Between(0, 13)) {
        case 0:
        case 1:
        case 2:
            Type(source, Letters(Between(1, 3)));
            return "type";
        case 3:
            SelectRandomly(0);
            Type(source, Letters(1));
            return "type elsewhere";
        case 4:
            Press(source, Qt::Key_Backspace);
            return "backspace";
        case 5:
            SelectRandomly(0);
            Press(source, Qt::Key_Delete);
            return "delete";
        case 6:
            Press(source, Qt::Key_Return);
            return "line break";
        case 7:
            // The selection may reach over several lines, so one keystroke can both replace text
            // and join lines.
            SelectRandomly(30);
            Type(source, Letters(1));
            return "replace selection";
        case 8:
            SelectRandomly(30);
            QGuiApplication::clipboard()->setText(PastedText());
            Press(source, Qt::Key_V, Qt::ControlModifier);
            return "paste";
        case 9:
            SelectRandomly(60);
            Press(source, Qt::Key_Backspace);
            return "delete selection";
        case 10:
            Press(source, Qt::Key_Z, Qt::ControlModifier);
            return "undo";
        case 11:
            source->redo();
            return "redo";
        case 12:
            // Replacing the whole text comes up in a quarter of this case, 1 step in 56 or about
            // 12 times in 700, so the text has time to grow between resets.
            if (Between(0, 3) == 0) {
                source->SetText(PastedText());
                return "set text";
            }
            SelectRandomly(10);
            source->SetSelText(PastedText());
            return "set selected text";
        // Breaks a line at a random place and types at once, so the new line is edited right after
        // it appears.
        default:
            SelectRandomly(0);
            Press(source, Qt::Key_Return);
            Type(source, Letters(2));
            return "break a line";
        }
    }
};

// Plays 700 random edits and compares the panes after each one, so an error that needs a certain
// run of edits shows at the step where it arises.
TEST_P(RandomEdits, TargetAlwaysEqualsTheWholePass) {
    const RandomCase &c = GetParam();
    Random.seed(c.seed);
    // The member pointers are applied to the bare pointer from get(). A button that is already
    // down is not clicked.
    for (TSpeedButton *button : {Form.get()->*c.sourceButton, Form.get()->*c.targetButton})
        if (!button->Down())
            Click(button);
    if (c.wrap) {
        // With wrapping and a narrow window a line can fill several rows, so code that took rows
        // for lines would go wrong here.
        Form->txtSource->SetWordWrap(true);
        Form->txtTarget1->SetWordWrap(true);
        Form->resize(450, Form->height());
    }
    Form->txtSource->SetText(PastedText() + PastedText() + PastedText());
    ASSERT_EQ(Form->txtTarget1->Text(), ExpectedTarget());

    int targetEdits = 0;
    int mostLines = 0;
    bool targetTyped = false;
    for (int step = 0; step < 700; ++step) {
        // Happens in about 1 step of 41, some 17 times in a run.
        if (Between(0, 40) == 0) {
            // Typing into the target lasts until the next pass.
            Form->txtTarget1->setFocus();
            Type(Form->txtTarget1, Letters(2));
            Form->txtSource->setFocus();
            // From here the target may rightly differ from the source's conversion, until an edit
            // brings a pass.
            targetTyped = true;
            ++targetEdits;
        }
        const QString before = Form->txtSource->Text();
        // If the source reads the same as before, the letters typed into the target may still
        // stand there, so the step is not judged. The flag stays set, and the next step is treated
        // in the same way.
        const std::string edit = Edit();
        // An undo or redo with nothing to do changes nothing, and runs no pass.
        if (targetTyped && Form->txtSource->Text() == before)
            continue;
        targetTyped = false;
        mostLines = std::max(mostLines, Form->txtSource->LinesCount());
        ASSERT_EQ(Form->txtTarget1->Text(), ExpectedTarget())
            << "after step " << step << ", " << edit << ", in the source "
            << Form->txtSource->Text().toStdString();
    }
    // Guards the test itself: a run that never typed into the target, or never grew past three
    // lines, would pass without having tried much.
    EXPECT_GT(targetEdits, 0);
    EXPECT_GT(mostLines, 3);
}

// The case's name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(MainWindow, RandomEdits, ::testing::ValuesIn(kRandomCases),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace lumaret::window::testing
