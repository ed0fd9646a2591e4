// The full-text certificate against the fake platform: select-all and copy
// in the document, the verdict, and the close button's Up arrow.

#include <gtest/gtest.h>

#include "command_fixture.h"
#include "readback/certificate_command.h"
#include "readback/reading_texts.h"
#include "readback/view_command.h"

namespace mokuza::test {
namespace {

// Each test starts with the fake document answering the copy keys, the Stamper hidden, the viewer
// Form11 showing and an empty journal, so the command's steps are the only events recorded.
class CertificateCommandTest : public ::testing::Test {
protected:
    TempFolder folder;
    FakePlatform platform;
    FakeWindows windows{platform};
    ProgramState state;
    ReaderState reader;
    FakeDocument document;

    void SetUp() override {
        state.workFolder = folder.path();
        document.attach(platform);
        windows.hide(Window::Stamper);
        windows.show(Window::Form11);
        platform.clearJournal();
    }
    readback::ReadingServices services() { return {platform, windows, state, reader}; }
};

TEST_F(CertificateCommandTest, CopiesTheWholeDocumentAndShowsTheVerdict) {
    // The window changes made in SetUp come first in the merged timeline, so erasing that many
    // steps leaves only the command's own.
    const std::size_t before = windows.changes().size();
    reader.lastEmbeddedText = u"契約書\r\n第一条";
    document.text = u"契約書\r\n第一条";
    EXPECT_TRUE(readback::RunCertificate(services()));

    std::vector<Step> steps = Timeline(platform, windows);
    steps.erase(steps.begin(), steps.begin() + static_cast<long>(before));
    // Each gap counts from the step before it; the Ctrl+A press comes C(5) + M(50) = 51 + 50 = 101
    // fake ms after Form11 is hidden.
    const std::vector<Step> expected = {
        {"hide Form11", 0},
        {kPressA, C(5) + M(50)},
        {kReleaseA, M(50)},
        {"clear clipboard", M(50) + M(100)},
        {kPressC, C(50)},
        {kReleaseC, C(50)},
        {"read text", C(20)},
        {"hide Form11", C(30)},
        {"show bunshoumei", 0},
    };
    EXPECT_EQ(steps, expected);
    EXPECT_EQ(windows.text(Control::CertificateVerdict), kCertificateMatch);
    EXPECT_FALSE(windows.isVisible(Window::Stamper));
    EXPECT_FALSE(windows.isVisible(Window::Form11));
}

// Blanks at both ends are ignored, including U+3000, but inner blanks, line breaks and letter case
// are not; a copy that puts no text matches only an empty or all-blank record text.
TEST_F(CertificateCommandTest, Verdicts) {
    struct Case {
        const char* name;
        std::u16string embedded;
        std::optional<std::u16string> present;  // nullopt: the copy put no text
        bool matches;
    };
    const Case cases[] = {
        {"blanks at the ends", u"  本文 ", u"本文\u3000", true},
        {"blank inside", u"本 文", u"本文", false},
        {"line break at the end", u"本文", u"本文\r\n", false},
        {"letter case", u"Text", u"text", false},
        {"nothing copied, empty record text", u"", std::nullopt, true},
        {"nothing copied, blanks only", u"   ", std::nullopt, true},
        {"nothing copied", u"本文", std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        reader.lastEmbeddedText = c.embedded;
        document.text = c.present;
        // Emptying the clipboard stops one case's copied text from being read in a later case
        // whose present is nullopt.
        platform.setClipboard({});
        EXPECT_EQ(readback::RunCertificate(services()), c.matches);
        EXPECT_EQ(windows.text(Control::CertificateVerdict), c.matches ? kCertificateMatch : kCertificateMismatch);
    }
}

TEST_F(CertificateCommandTest, CloseSendsUpToTheDocumentAndReturnsToTheMainWindow) {
    windows.show(Window::bunshoumei);
    windows.hide(Window::Form11);
    const std::size_t before = windows.changes().size();
    platform.clearJournal();
    const auto start = platform.elapsed();
    readback::RunCloseCertificate(services());

    std::vector<Step> steps = Timeline(platform, windows);
    steps.erase(steps.begin(), steps.begin() + static_cast<long>(before));
    // The first gap is measured from the fake clock's origin, not from the command's start, so it
    // is set to 0 before comparing.
    steps.front().gapMillis = 0;
    const std::vector<Step> expected = {
        {"hide bunshoumei", 0},
        {kPressUp, C(5) + C(20)},
        {kReleaseUp, C(20)},
        {"show Stamper", C(20)},
    };
    EXPECT_EQ(steps, expected);
    // Closing must spend fake time on its pauses, not only send the keys.
    EXPECT_GT(platform.elapsed(), start);
    EXPECT_TRUE(windows.isVisible(Window::Stamper));
    EXPECT_FALSE(windows.isVisible(Window::Form11));
    EXPECT_FALSE(windows.isVisible(Window::bunshoumei));
}

// Two seals are viewed in turn; the certificate must use the second, and the time box shows the
// second record's 18:30:00.
TEST_F(CertificateCommandTest, CertifiesTheSealTheViewerShowedLast) {
    windows.hide(Window::Form11);
    windows.show(Window::Stamper);
    platform.setForegroundTitle(u"Book1 - Excel");
    record::HiddenRecordInput first = SampleRecord();
    first.kind = record::RecordKind::FullText;
    first.text = u"第一版";
    record::HiddenRecordInput second = first;
    second.text = u"第二版";
    second.serviceTime = u"18:30:00";
    for (const record::HiddenRecordInput& in : {first, second}) {
        document.copy = OfficeCopy(PictureWithRecord(record::BuildHiddenRecord(in)));
        ASSERT_EQ(readback::RunViewSealInformation(services()), readback::ViewOutcome::Shown);
    }
    EXPECT_EQ(windows.controlShown(Control::CertificateButton), true);
    // With no copy set, Ctrl+C puts only the document text, so the certificate reads that text and
    // not a seal picture.
    document.copy = std::nullopt;
    document.text = u"第二版";
    EXPECT_TRUE(readback::RunCertificate(services()));
    EXPECT_EQ(windows.text(Control::CertificateTimeBox), u"    2026.12.12 18:30:00");
}

}  // namespace
}  // namespace mokuza::test
