#include "sysinfo/frmSystemInfo.h"

#include "FakePlatform.h"
#include "FakeSystemFacts.h"
#include "app/frmmain.h"
#include "sysinfo/System.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <gtest/gtest.h>

namespace {

QString expectedText(const SystemFacts& facts)
{
    const System system(facts);
    return SystemInfoReport(system).load();
}

TEST(frmSystemInfo, ShowsTheLoadedLinesWithoutEmptyLines)
{
    FakeSystemFacts facts;
    frmSystemInfo window({facts});
    EXPECT_EQ(window.windowTitle(), "System Information");
    EXPECT_EQ(facts.drivesRead, 1);

    const QString text = window.controls().Text1->toPlainText();
    EXPECT_EQ(text, expectedText(facts).replace("\r\n", "\n"));
    EXPECT_TRUE(text.startsWith("Operating System     = Debian GNU/Linux 12\n"
                                "Windows version      = 6.1\n"
                                "User name            = alice\n"));
    // One block per line, and the final empty block after the last line break.
    const QTextDocument* document = window.controls().Text1->document();
    EXPECT_EQ(document->blockCount(), 18);
    for (QTextBlock block = document->begin(); block != document->lastBlock(); block = block.next())
        EXPECT_FALSE(block.text().isEmpty()) << block.blockNumber();
    EXPECT_TRUE(window.controls().Text1->isReadOnly());
}

std::vector<frmSystemInfo*> informationWindows()
{
    std::vector<frmSystemInfo*> windows;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* window = qobject_cast<frmSystemInfo*>(widget))
            windows.push_back(window);
    }
    return windows;
}

TEST(frmSystemInfo, MainWindowShowsOneCopyThatKeepsItsFirstText)
{
    FakePlatform fakes;
    FakeSystemFacts& facts = fakes.systemFacts;
    Platform platform = fakes.platform();
    frmmain main(platform);
    ASSERT_TRUE(informationWindows().empty());

    main.controls().Command2->click();
    ASSERT_EQ(informationWindows().size(), 1u);
    frmSystemInfo* window = informationWindows().front();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->parent(), nullptr);
    const QString firstText = window->controls().Text1->toPlainText();
    EXPECT_TRUE(firstText.contains("User name            = alice\n"));

    window->controls().Command1->click();
    EXPECT_FALSE(window->isVisible());

    facts.user = QStringLiteral("bob");
    main.controls().Command2->click();
    main.controls().Command2->click();
    ASSERT_EQ(informationWindows().size(), 1u);
    EXPECT_EQ(informationWindows().front(), window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->controls().Text1->toPlainText(), firstText);
}

} // namespace
