// Carries the precompiled Qt header that the other Qt targets reuse.
int main()
{
    return 0;
}
