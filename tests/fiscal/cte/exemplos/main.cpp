// qvr-cte-exemplos <pasta>: writes the sample documents of the tests into <pasta> (programa.h).

#include "fiscal/cte/exemplos/exemplos.h"
#include "fiscal/cte/exemplos/programa.h"

int main(int argc, char **argv) { return exemplostest::Executar(argc, argv, "qvr-cte-exemplos", cteexemplos::GravarExemplos); }
