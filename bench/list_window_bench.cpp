// Benchmarks of the address list window on the national data beside this
// program, driven offscreen as its tests drive it:
//   OpenMatchShow  a list of N records (code page 932, ten columns, one
//                  town area of the data each) opened, matched whole and
//                  its table painted; peak_MiB is the process's peak memory;
//                  longest_stall_ms is the longest the window's thread did
//                  not answer meanwhile;
//   Scroll         the table of a 100,000-record list paged through, each
//                  page painted; longest_page_ms is the slowest page;
//   MatchAgain     a matched list of N records matched again (F5);
//                  longest_stall_ms as above;
//   LineCandidates an address line set in the line box until its
//                  candidates are shown, a different line each time;
//   PrintPreview   印刷 (Ctrl+P) on a matched list of N records until the
//                  preview's first page is drawn.
//
//   list_window_bench [--data DIR] [Google Benchmark flags]

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "engine/engine.h"
#include "list_window/list_window.h"
#include "list_window/page_preview.h"
#include "list_window/print_dialog.h"
#include "runtime/application_directory.h"
#include "runtime/cp932_encoder.h"

namespace {

using namespace zipsearch;

std::string& dataDirectory() {
    static std::string directory = applicationDirectory();
    return directory;
}

// Town areas of the data as people write them (those with Japan Post's
// notes and offices left out).
class TownAreas : public engine::AnswerSink, public engine::FailureSink {
public:
    void found(const ZipRecord& record, const engine::AddressDetail*) override {
        std::string town = toUtf8(record.addr3);
        if (!town.empty() && town.find("（") == std::string::npos &&
            town.find("【") == std::string::npos) {
            lines.push_back(toUtf8(record.addr1) + toUtf8(record.addr2) + town);
        }
    }
    void failed(const Failure& failure) override { throw failure; }
    std::vector<std::string> lines;
};

const std::vector<std::string>& addresses() {
    static const std::vector<std::string> all = [] {
        engine::Engine engine(dataDirectory(), engine::Engine::Queries::kMany);
        TownAreas towns;
        engine.run(engine::CountryQuery{U""}, towns, towns);
        return std::move(towns.lines);
    }();
    return all;
}

// A customer list as offices keep them: ten columns, the address in one.
std::filesystem::path listOf(std::size_t records) {
    const std::filesystem::path path = std::filesystem::temp_directory_path() /
                                       ("list_window_bench_" + std::to_string(records) + ".csv");
    if (std::filesystem::exists(path)) {
        return path;
    }
    std::string list = "番号,氏名,フリガナ,郵便番号,住所,建物,電話,メール,会社,備考\r\n";
    const std::vector<std::string>& lines = addresses();
    for (std::size_t record = 0; record < records; ++record) {
        const std::string number = std::to_string(record + 1);
        list += number + ",山田 太郎,ヤマダ タロウ,," + lines[(record * 7919) % lines.size()] +
                "1-2-3," + (record % 3 == 0 ? "サンプルビル101" : "") + ",03-0000-0000,taro" +
                number + "@example.jp,株式会社サンプル,\r\n";
    }
    std::ofstream(path, std::ios::binary) << *Cp932Encoder().fromUtf8Text(list);
    return path;
}

// How long the window's thread went without answering, between two ticks.
class StallWatch {
public:
    StallWatch() {
        QObject::connect(&timer_, &QTimer::timeout,
                         [this] { longest_ = std::max(longest_, since_.restart()); });
        since_.start();
        timer_.start(5);
    }
    double longestMs() const { return static_cast<double>(longest_); }

private:
    QTimer timer_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
};

void waitFor(QObject* sender, const char* signal) {
    QEventLoop loop;
    QObject::connect(sender, signal, &loop, SLOT(quit()));
    loop.exec();
}

double peakMiB() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with("VmHWM:")) {
            return std::stod(line.substr(6)) / 1024;
        }
    }
    return 0;
}

// Opens a list of as many records and waits until it is matched whole.
void openMatched(ListWindow& window, std::size_t records) {
    QEventLoop matched;
    QObject::connect(&window, &ListWindow::listMatched, &matched, &QEventLoop::quit);
    window.openList(QString::fromStdString(listOf(records).string()));
    matched.exec();
}

void OpenMatchShow(benchmark::State& state) {
    const QString path =
        QString::fromStdString(listOf(static_cast<std::size_t>(state.range(0))).string());
    double stall = 0;
    for (auto _ : state) {
        ListWindow window(dataDirectory());
        window.show();
        StallWatch watch;
        QEventLoop matched;
        QObject::connect(&window, &ListWindow::listMatched, &matched, &QEventLoop::quit);
        window.openList(path);
        matched.exec();
        window.findChild<QTableView*>(QStringLiteral("table"))->viewport()->repaint();
        stall = std::max(stall, watch.longestMs());
    }
    state.counters["peak_MiB"] = peakMiB();
    state.counters["longest_stall_ms"] = stall;
}
BENCHMARK(OpenMatchShow)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(OpenMatchShow)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A list matched again (F5) once it has been matched: the old matches go
// and the new come while the window answers.
void MatchAgain(benchmark::State& state) {
    ListWindow window(dataDirectory());
    window.show();
    openMatched(window, static_cast<std::size_t>(state.range(0)));
    double stall = 0;
    for (auto _ : state) {
        StallWatch watch;
        QEventLoop matched;
        QObject::connect(&window, &ListWindow::listMatched, &matched, &QEventLoop::quit);
        QTimer::singleShot(0, &window, [&window] {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
            QApplication::sendEvent(&window, &press);
        });
        matched.exec();
        stall = std::max(stall, watch.longestMs());
    }
    state.counters["longest_stall_ms"] = stall;
}
BENCHMARK(MatchAgain)->Arg(1000000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void Scroll(benchmark::State& state) {
    ListWindow window(dataDirectory());
    window.show();
    openMatched(window, 100000);
    auto* table = window.findChild<QTableView*>(QStringLiteral("table"));
    QScrollBar* bar = table->verticalScrollBar();
    double longest = 0;
    int page = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        bar->setValue((page++ * 97 * bar->pageStep()) % std::max(1, bar->maximum()));
        table->viewport()->repaint();
        longest = std::max(longest, static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    state.counters["longest_page_ms"] = longest;
}
BENCHMARK(Scroll)->Unit(benchmark::kMillisecond)->UseRealTime();

void LineCandidates(benchmark::State& state) {
    ListWindow window(dataDirectory());
    window.show();
    auto* line = window.findChild<QLineEdit*>(QStringLiteral("lineEdit"));
    const std::vector<std::string>& lines = addresses();
    std::size_t next = 0;
    for (auto _ : state) {
        line->setText(QString::fromStdString(lines[(next++ * 104729) % lines.size()]) +
                      QStringLiteral("1-2"));
        waitFor(&window, SIGNAL(lineAnswered()));
    }
}
BENCHMARK(LineCandidates)->Unit(benchmark::kMillisecond)->UseRealTime();

// From the action to the first page drawn: the dialog chooses the records
// to print among the whole list, then draws only the page shown.
void PrintPreview(benchmark::State& state) {
    ListWindow window(dataDirectory());
    window.show();
    openMatched(window, static_cast<std::size_t>(state.range(0)));
    QAction* print = nullptr;
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->shortcut() == QKeySequence(QKeySequence::Print)) {
            print = action;
        }
    }
    for (auto _ : state) {
        QElapsedTimer timer;
        // The dialog closes once its first page is drawn, after the paint.
        QTimer::singleShot(0, &window, [&window] {
            for (auto* dialog : window.findChildren<PrintDialog*>()) {
                auto* preview = dialog->findChild<PagePreview*>(QStringLiteral("preview"));
                if (!preview->image().isNull()) {
                    dialog->reject();
                } else {
                    QObject::connect(preview, &PagePreview::pageDrawn, dialog, &QDialog::reject,
                                     Qt::QueuedConnection);
                }
            }
        });
        timer.start();
        print->trigger();
        state.SetIterationTime(static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
}
BENCHMARK(PrintPreview)->Arg(10000)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

int main(int argc, char** argv) {
    bench::takeDataArgument(argc, argv, dataDirectory());
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    std::vector<char*> args = bench::withRounds(argc, argv, false);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
