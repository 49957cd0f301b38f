#include <allegro.h>

#include "frame/startup.h"

int main() {
    startup();
    shutdown();
    return 0;
}
END_OF_MAIN()
