// marvent-sheets: the work of `marvent sheets`.
#include <memory>

#include "scanwork/helper_start.h"
#include "scanwork/sheets_run.h"

// Registers the options, then returns the run as a callback whose own shared_ptr copy keeps them
// alive after setup ends.
int main(int argc, char** argv) {
    using namespace marvent;
    return helperMain(argc, argv, [](CLI::App& app) {
        auto o = std::make_shared<SheetsOptions>();
        addSheetsOptions(app, *o);
        return [o](CommandContext& context) { return runSheets(context, *o); };
    });
}
