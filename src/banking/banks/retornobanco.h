#pragma once
// Pieces the banks' return readers share: the occurrence of a detail (noted when the bank's table
// lacks its code) and the walk over the detail lines of a CNAB 400 file.

#include "banking/core/bancoclass.h"
#include "platform/funcaoleve.h"

#include <functional>

// The title's occurrence from its code as read; a code the bank does not list is noted.
int DefinirOcorrenciaRetorno(const RIDOzBancoClass &banco, LeituraRetorno &leitura, RIDOzTitulo &t, QStringView codigo);

// Every line between header and trailer whose first character is "1" becomes a title with the
// declared fields and the occurrence at 109-110; other lines are noted and skipped. `depois`
// completes the title from its line.
void LerDetalhes400(const RIDOzBancoClass &banco, LeituraRetorno &leitura, const QList<CampoRetorno> &campos,
                    const FuncaoLeve<void(RIDOzTitulo &, const QString &linha, int ocorrencia)> &depois = {});

// The eight amounts of a CNAB 240 segment U (interest, discount, abatement, IOF, paid, received,
// other expenses, other credits, from position 18).
void LerValoresSegmentoU(RIDOzTitulo &t, const QString &linha);
