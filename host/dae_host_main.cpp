// dae-host: loads ColladaFormat from its own folder and drives it through its entry point, as
// the host does, on a parameter block of its own.
//
//   dae-host --run 1,9,10 [--set FIELD=VALUE]... [--fail-new-handle N] [--fail-dialog-init N]
//   dae-host --about
//   dae-host --dump-descriptor FILE   (prints a saved descriptor tree)
//   dae-host --open FILE.dae [--preview] [--no-block] [--png OUT.png]
//   dae-host --save-from FILE.dae OUT.dae
//
// Each of these also takes the scripting parameters and a scripted user for the dialogs:
//   --play-mode N        1 shows the size dialog, 2 plays silently (the default)
//   --record W,H         recorded 'Wdth' and 'Hght'
//   --dialog SCRIPT      answers the next dialog, e.g. "type 20001 640; type 20002 480; press 1"
//                        (type ITEM TEXT, press ITEM, read ITEM); a dialog with no script left,
//                        or still open after its script, is closed with Cancel
//   --dialog-shot FILE   writes each dialog as shown as a PNG (FILE, then FILE-2.png ...), where
//                        the desktop has pixels (Windows)
//
// --run prints one line per call and then the fields the module may write. --open drives read
// prepare, start, continue and finish as the host does (with a request block of its own unless
// --no-block) and writes the rows the host received as a PNG; --save-from opens the document,
// keeps its layer's scene and saves that through write prepare and write start. Exits 1 when a
// call failed, the module damaged the block or misused the host.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/descriptor/descriptor_handle_format.h"
#include "host/descriptor/host_descriptor_suites.h"
#include "host/dialog_user.h"
#include "host/host_document.h"
#include "host/host_session.h"
#include "host/png_file.h"
#include "host/param_block_fields.h"
#include "host/plugin/plugin_control.h"
#include "host/scripting_procs.h"
#include "platform/dialog_automation.h"
#include "shell/result_codes.h"
#include "shell/size_options.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: dae-host --run SELECTOR[,SELECTOR...] [--set FIELD=VALUE]... [--fail-new-handle N]\n"
                 "                [--fail-dialog-init N]\n"
                 "       dae-host --about\n"
                 "       dae-host --dump-descriptor FILE\n"
                 "       dae-host --open FILE.dae [--preview] [--no-block] [--png OUT.png]\n"
                 "       dae-host --save-from FILE.dae OUT.dae\n"
                 "each with [--play-mode N] [--record W,H] [--dialog SCRIPT]... [--dialog-shot FILE.png]\n");
    return 2;
}

bool ParseNumber(const std::string& text, int64_t& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    value = std::strtoll(text.c_str(), &end, 0);
    return end != nullptr && *end == '\0';
}

bool ParseSelectors(const std::string& text, std::vector<int32_t>& selectors) {
    size_t start = 0;
    while (start <= text.size()) {
        const size_t comma = text.find(',', start);
        int64_t value = 0;
        if (!ParseNumber(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start), value))
            return false;
        selectors.push_back(static_cast<int32_t>(value));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return !selectors.empty();
}

// The scripting parameters and the scripted user of the dialogs, from any command.
struct DialogOptions {
    int16_t playMode = kPlaySilent;
    host::RecordedParameters recorded;
    std::vector<std::vector<host::DialogStep>> scripts;
    std::string shot;
};

DialogOptions g_dialogOptions;

// Takes the dialog options out of the arguments; false on a malformed one.
bool TakeDialogOptions(std::vector<std::string>& args, DialogOptions& options) {
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        int64_t value = 0;
        if (arg == "--play-mode" && hasValue) {
            if (!ParseNumber(args[++i], value)) return false;
            options.playMode = static_cast<int16_t>(value);
        } else if (arg == "--record" && hasValue) {
            std::vector<int32_t> size;
            if (!ParseSelectors(args[++i], size) || size.size() != 2) return false;
            options.recorded = {{kWidthKey, size[0]}, {kHeightKey, size[1]}};
        } else if (arg == "--dialog" && hasValue) {
            std::vector<host::DialogStep> steps;
            if (!host::ParseDialogScript(args[++i], &steps)) return false;
            options.scripts.push_back(std::move(steps));
        } else if (arg == "--dialog-shot" && hasValue) {
            options.shot = args[++i];
        } else {
            rest.push_back(arg);
        }
    }
    args = rest;
    return true;
}

std::string ShotPath(const std::string& first, size_t index) {
    if (index == 0) return first;
    const size_t dot = first.rfind('.');
    const std::string stem = dot == std::string::npos ? first : first.substr(0, dot);
    return stem + "-" + std::to_string(index + 1) + ".png";
}

void ApplyDialogOptions(HostSession& session, const DialogOptions& options) {
    session.scripting().playMode = options.playMode;
    if (!options.recorded.empty()) session.scripting().descriptor = host::MakeParameterHandle(options.recorded);
    for (const auto& steps : options.scripts) session.dialogUser().Script(steps);
    if (options.shot.empty()) return;
    session.dialogUser().OnEachDialog([&session, shot = options.shot](platform::Window dialog) {
        host::HostImage image;
        const std::string path = ShotPath(shot, session.dialogUser().seen().size());
        if (platform::automation::Capture(dialog, &image.width, &image.height, &image.pixels) &&
            host::WritePng(image, platform::FromUtf8(path))) {
            std::printf("dialog shot: %s\n", path.c_str());
        } else {
            std::fprintf(stderr, "dae-host: no picture of the dialog for %s\n", path.c_str());
        }
    });
}

// What the scripted user saw of each dialog.
void PrintDialogs(HostSession& session) {
    for (const host::SeenDialog& seen : session.dialogUser().seen()) {
        std::string line = "dialog \"" + platform::ToUtf8(seen.title) + "\" in context \"" +
                           platform::ToUtf8(seen.activeContext) + "\"";
        for (const std::u16string& read : seen.reads) line += ", read \"" + platform::ToUtf8(read) + "\"";
        for (bool open : seen.openAfterPress) line += open ? ", still open" : ", closed";
        if (seen.cancelledByUser) line += ", closed with Cancel";
        std::printf("%s\n", line.c_str());
    }
}

bool ApplySetting(FormatParamBlock& block, const std::string& setting) {
    const size_t equals = setting.find('=');
    if (equals == std::string::npos) return false;
    const host::ParamBlockField* field = host::FindParamBlockField(setting.substr(0, equals));
    int64_t value = 0;
    if (field == nullptr || !ParseNumber(setting.substr(equals + 1), value)) return false;
    host::WriteField(block, *field, value);
    return true;
}

void PrintResult(int32_t selector, int16_t result, bool written) {
    if (written) {
        std::printf("selector %d: result %d\n", selector, result);
    } else {
        std::printf("selector %d: result word not written\n", selector);
    }
}

// Prints the descriptor tree whose handle bytes were saved in `path`.
int DumpDescriptorFile(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        std::fprintf(stderr, "dae-host: cannot open %s\n", path);
        return 1;
    }
    std::string bytes;
    char chunk[65536];
    size_t got;
    while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) bytes.append(chunk, got);
    std::fclose(file);
    host::Descriptor tree;
    if (!host::ParseTree(bytes.data(), bytes.size(), &tree)) {
        std::fprintf(stderr, "dae-host: %s holds no descriptor tree\n", path);
        return 1;
    }
    std::fputs(host::DumpTree(tree).c_str(), stdout);
    return 0;
}

int ReportProblems(HostSession& session) {
    std::vector<std::string> problems = session.Finish();
    for (const std::string& problem : problems) std::fprintf(stderr, "dae-host: %s\n", problem.c_str());
    return problems.empty() ? 0 : 1;
}

void PrintOpen(const host::OpenOutcome& outcome) {
    static const int32_t kSelectors[] = {1, 2, 3, 4};
    for (size_t i = 0; i < outcome.results.size() && i < 4; ++i)
        std::printf("selector %d: result %d\n", kSelectors[i], outcome.results[i]);
}

// Loads the module and runs `drive` on a fresh session; 1 when either failed or the host saw a
// problem.
template <typename Drive>
int WithSession(Drive drive) {
    LoadedModule module;
    if (!module.Load()) {
        std::fprintf(stderr, "dae-host: %s\n", module.error().c_str());
        return 1;
    }
    HostSession session(module);
    ApplyDialogOptions(session, g_dialogOptions);
    const int status = drive(session);
    PrintDialogs(session);
    return ReportProblems(session) != 0 ? 1 : status;
}

// Opens as the host does; with `png`, writes the rows the host received.
int OpenFile(const std::string& file, bool preview, bool hostBlock, const char* png) {
    return WithSession([&](HostSession& session) {
        int status = 0;
        host::OpenOptions options;
        options.preview = preview;
        options.hostBlock = hostBlock;
        // A host names its files by their full path; so the document's folder, against which its
        // textures are found, does not depend on where the runtime works from.
        host::OpenOutcome outcome = host::OpenDocument(session, platform::FullPath(platform::FromUtf8(file)), options);
        PrintOpen(outcome);
        const host::HostImage& image = session.callbacks().image;
        std::printf("image: %d x %d, rows received %d\n", session.block().imageWidth32, session.block().imageHeight32,
                    session.callbacks().advanceCalls);
        if (!outcome.ok()) status = 1;
        if (png != nullptr) {
            if (image.width > 0 && host::WritePng(image, platform::FromUtf8(png))) {
                std::printf("png: %s\n", png);
            } else {
                std::fprintf(stderr, "dae-host: no image to write to %s\n", png);
                status = 1;
            }
        }
        host::ReleaseOpen(session, outcome);
        return status;
    });
}

// Opens `file`, keeps the layer's scene as the host does and saves it to `out`.
int SaveFrom(const std::string& file, const std::string& out) {
    return WithSession([&](HostSession& session) {
        int status = 0;
        host::OpenOutcome outcome =
            host::OpenDocument(session, platform::FullPath(platform::FromUtf8(file)), host::OpenOptions{});
        PrintOpen(outcome);
        if (!outcome.ok() || outcome.scene == nullptr) {
            std::fprintf(stderr, "dae-host: %s did not open as a 3D layer\n", file.c_str());
            status = 1;
        } else {
            const int16_t result = host::SaveDocument(session, outcome.scene, platform::FullPath(platform::FromUtf8(out)));
            std::printf("selector 14: result %d\n", result);
            if (result != 0) {
                status = 1;
            } else {
                std::printf("saved: %s\n", out.c_str());
            }
        }
        host::ReleaseOpen(session, outcome);
        return status;
    });
}

}  // namespace

int main(int argumentCount, char** arguments) {
    host::LogPuts(false);
    std::vector<std::string> args(arguments + 1, arguments + argumentCount);
    if (!TakeDialogOptions(args, g_dialogOptions)) return Usage();
    std::vector<char*> kept{arguments[0]};
    for (std::string& arg : args) kept.push_back(&arg[0]);
    const int argc = static_cast<int>(kept.size());
    char** argv = kept.data();
    if (argc == 3 && std::strcmp(argv[1], "--dump-descriptor") == 0) return DumpDescriptorFile(argv[2]);
    if (argc == 4 && std::strcmp(argv[1], "--save-from") == 0) return SaveFrom(argv[2], argv[3]);
    if (argc >= 3 && std::strcmp(argv[1], "--open") == 0) {
        bool preview = false, hostBlock = true;
        const char* png = nullptr;
        for (int i = 3; i < argc; ++i) {
            if (std::strcmp(argv[i], "--preview") == 0) {
                preview = true;
            } else if (std::strcmp(argv[i], "--no-block") == 0) {
                hostBlock = false;
            } else if (std::strcmp(argv[i], "--png") == 0 && i + 1 < argc) {
                png = argv[++i];
            } else {
                return Usage();
            }
        }
        return OpenFile(argv[2], preview, hostBlock, png);
    }
    std::vector<int32_t> selectors;
    std::vector<std::string> settings;
    bool about = false;
    int64_t failNewHandle = 0, failDialogInit = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--run" && hasValue) {
            if (!ParseSelectors(argv[++i], selectors)) return Usage();
        } else if (arg == "--set" && hasValue) {
            settings.push_back(argv[++i]);
        } else if (arg == "--fail-new-handle" && hasValue) {
            if (!ParseNumber(argv[++i], failNewHandle)) return Usage();
        } else if (arg == "--fail-dialog-init" && hasValue) {
            if (!ParseNumber(argv[++i], failDialogInit)) return Usage();
        } else if (arg == "--about") {
            about = true;
        } else {
            return Usage();
        }
    }
    if (selectors.empty() && !about) return Usage();

    LoadedModule module;
    if (!module.Load()) {
        std::fprintf(stderr, "dae-host: %s\n", module.error().c_str());
        return 1;
    }
    HostSession session(module);
    ApplyDialogOptions(session, g_dialogOptions);
    for (const std::string& setting : settings) {
        if (!ApplySetting(session.block(), setting)) {
            std::fprintf(stderr, "dae-host: cannot set %s\n", setting.c_str());
            return 2;
        }
    }
    session.callbacks().failNewHandleAt = static_cast<int32_t>(failNewHandle);
    PluginFailDialogInitAt(static_cast<int32_t>(failDialogInit), -1);

    if (about) {
        const int16_t result = session.RunAbout();
        PrintResult(0, result, session.resultWritten());
    }
    for (int32_t selector : selectors) {
        const int16_t result = session.Run(selector);
        PrintResult(selector, result, session.resultWritten());
    }
    PrintDialogs(session);

    for (const host::ParamBlockField& field : host::ParamBlockFields())
        if (field.moduleWrites) std::printf("%s=%lld\n", field.name, static_cast<long long>(host::ReadField(session.block(), field)));

    return ReportProblems(session);
}
