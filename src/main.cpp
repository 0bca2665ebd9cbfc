/*
 * Hands the command line to Startup::exec and returns its result as the exit code.
 */
#include "app/startup.h"

int main(int argc, char** argv)
{
    return Startup::exec(argc, argv);
}
