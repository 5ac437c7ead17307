// qvr-mdfe-exemplos <pasta>: writes the sample manifests of the tests into <pasta> (programa.h).

#include "fiscal/cte/exemplos/programa.h"
#include "fiscal/mdfe/exemplos/exemplos.h"

int main(int argc, char **argv) { return exemplostest::Executar(argc, argv, "qvr-mdfe-exemplos", mdfeexemplos::GravarExemplos); }
