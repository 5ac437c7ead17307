// qvr-danfe <arquivo> <pdf>: writes the DANFE of an NF-e or nfeProc file (XML or the TXT form, read
// as qvr-nfe reads them) in its document's layout
// (portrait, landscape or simplified by tpImp), or the receipt of an NFC-e, or the DACTE of a CT-e,
// CT-e OS or GTV-e file, or the DAMDFE of an MDF-e file, as a PDF file.
// A file that cannot be read or printed gets a message naming the problem and exit code 1.
#include "fiscal/print/tools/danfe_arquivo.h"

int main(int argc, char** argv)
{
    return ProgramaDanfe(argc, argv, 1, "Uso: qvr-danfe <arquivo da NF-e, do CT-e ou do MDF-e> <arquivo PDF> [--sem-valor-fiscal] [-c <configuração.ini>]\n", 1);
}
