// marvent-scan: the work of `marvent scan`.
#include <memory>

#include "scanwork/helper_start.h"
#include "scanwork/scan_run.h"

// Hands helperMain a setup step that registers the options and returns the command to run.
int main(int argc, char** argv) {
    using namespace marvent;
    // The returned lambda copies the shared_ptr, so the options outlive this setup call.
    return helperMain(argc, argv, [](CLI::App& app) {
        auto o = std::make_shared<ScanOptions>();
        addScanOptions(app, *o);
        return [o](CommandContext& context) { return runScan(context, *o); };
    });
}
