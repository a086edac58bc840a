#include <cstdio>

int main() {
    std::fputs("marvent: the terminal layer is not built yet\n", stderr);
    return 2;
}
