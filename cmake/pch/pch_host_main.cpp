// Compiled only to produce the precompiled header the executables reuse.
int main()
{
    return 0;
}
