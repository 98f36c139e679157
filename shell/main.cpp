// Entry point of quanvex.
#include <cstdio>

int main()
{
    std::puts("QUANVEX");
    return 0;
}
