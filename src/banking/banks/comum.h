#pragma once
// Pieces several bank declarations share.

#include "banking/core/bancoclass.h"
#include "platform/decimal.h"

// A CNAB 240 line selector: batch headers and trailers skipped, the title's segment starts a title,
// the listed complement segments fill it, any other segment is unknown (noted and skipped, never read
// as a complement).
SeletorLinha SeletorSegmentos(const QString &titulo, const QString &complementos);

class LeituraRetorno;
class RIDOzTitulo;

// The bank number of a return header (positions `inicio`, 3 digits) against the bank's, with the
// message of the generic readers.
void ConferirBancoDoArquivo(const RIDOzBancoClass &banco, const LeituraRetorno &leitura, int inicio);
// The occurrence of a return detail through the bank's table, noted when the table lacks the code.
void DefinirOcorrenciaLida(const RIDOzBancoClass &banco, int codigo, RIDOzTitulo &t, LeituraRetorno &leitura);
// The amount of a percentage field: the value times 100, rounded.
QString PercentualX100(const Decimal &percentual);
class TabelaCodigos;
// A motive text of a table whose fallback texts carry "%1" for the motive in two digits.
QString DescricaoMotivo(const TabelaCodigos &tabela, RIDOzTipoOcorrencia tipo, int codigo);
