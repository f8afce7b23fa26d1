// card.cpp: the key summary card program (placeholder until written).
int
main()
{
    return 0;
}
