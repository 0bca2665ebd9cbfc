#pragma once

// How this program's own file pages are kept in memory (Linux; elsewhere
// nothing is done).
namespace program_pages
{

// Called first thing in main(): lets go of the pages of the program's
// relocation table, which the loader reads once before main() and nothing
// reads again (close to a megabyte that otherwise stays resident for the
// life of the process).
void releaseLoaderPages();

}
