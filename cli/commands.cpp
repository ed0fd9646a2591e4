#include "cli/command.h"
#include "cli/subcommands.h"

namespace mokuza::cli {

const std::vector<Command>& Commands() {
    static const std::vector<Command> table = {
        {"version", "version                      print the program's version", RunVersion},
        {"template", "template N -o FILE           write built-in seal template N (1-24) unchanged", RunTemplate},
        {"seal", "seal --org ORG --name NAME [--date yy.mm.dd] [--user-code CODE] [--source SOURCE | --config DIR] -o FILE  make a personalised date seal", RunSeal},
        {"time", "time [--source SOURCE | --config DIR]  ask the time service as a stamp does (SOURCE: https://…, http://…, ntp://host[:port]; DIR: a folder whose timeserver.dt comes first)", RunTime},
        {"render", "render FILE -o OUT.png [--size PIXELS]  draw a seal file as a picture", RunRender},
        {"read", "read FILE [--password PW] [--json]  show the hidden record of the seal in FILE", RunRead},
        {"compare", "compare FILE TEXTFILE [--password PW] [--certificate]  is TEXTFILE the text embedded in the seal?", RunCompare},
        {"scan", "scan PATH... [--recursive] [--json] [--password PW]  find every seal in saved documents (zip containers, pictures, any file)", RunScan},
    };
    return table;
}

}  // namespace mokuza::cli
