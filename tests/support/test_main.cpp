// Test entry point: one QApplication for the program, a fresh working directory for every test.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test runs in its own empty working directory, so files written by one never reach another.
class TempDirListener : public testing::EmptyTestEventListener {
public:
    void OnTestStart(const testing::TestInfo &) override
    {
        m_home = QDir::currentPath();
        m_dir = std::make_unique<QTemporaryDir>();
        QDir::setCurrent(m_dir->path());
        // The player's settings too: a test starts from none and leaves none behind.
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir->path() + QStringLiteral("/config")));
    }
    void OnTestEnd(const testing::TestInfo &) override
    {
        QDir::setCurrent(m_home);
        m_dir.reset();
    }

private:
    QString m_home;
    std::unique_ptr<QTemporaryDir> m_dir;
};

} // namespace

int main(int argc, char **argv)
{
    // Headless unless the caller chose a platform (test.sh sets both of these too).
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    if (qgetenv("SDL_AUDIODRIVER").isEmpty())
        qputenv("SDL_AUDIODRIVER", "dummy");
    testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new TempDirListener);
    return RUN_ALL_TESTS();
}
