#pragma once
// The DANFE of an NF-e or nfeProc file (XML or the TXT form, read as qvr-nfe reads them) in its
// document's layout (portrait, landscape or simplified by tpImp), or the receipt of an NFC-e, as a
// PDF file; a CT-e, CT-e OS or GTV-e file (bare or enveloped) gives its DACTE, an MDF-e file (bare
// or enveloped) its DAMDFE. Shared by qvr-danfe and "qvr-nfe danfe".

#include <QString>

// Writes the PDF; a file that cannot be read or printed gets a message naming the problem on the
// error output and 1. Needs a running QGuiApplication.
// A signed document whose signature fails, or whose protocol's digVal differs from its DigestValue,
// is refused with the reason; with `semValorFiscal` it is printed instead without its protocol and
// marked "SEM VALOR FISCAL". A signer whose chain cannot be checked here is put to the authority
// with the station's settings file `configSefaz` ("-c <configuração.ini>"): confirmed there, it
// prints; another digest or an unknown key refuse it; without the file or the authority the refusal
// names why.
int GerarDanfePDF(const QString& arquivo, const QString& pdf, bool semValorFiscal = false, const QString& configSefaz = QString());

// A whole program around it: starts a QGuiApplication (offscreen when no platform is set), takes
// the document and the PDF from the two arguments from position `primeiro` on (and the switch
// "--sem-valor-fiscal" anywhere after them) and returns the exit code; other arguments print `uso`
// and return `codigoUso`.
int ProgramaDanfe(int argc, char** argv, int primeiro, const char* uso, int codigoUso);
