#pragma once
// Sicredi (748): nosso número of year, generation code and sequence with its modulo-11 digit, the
// free field, the CNAB 400 remittance with its optional records, the CNAB 240 remittance with its PIX segment,
// and the return readers of both.

#include "banking/core/bancoclass.h"

class RIDOzBancoSicredi : public RIDOzBancoClass {
public:
    explicit RIDOzBancoSicredi(RIDOzBanco *owner);

    QString DefineDataDesconto(const RIDOzTitulo &t, const QString &formato) const override;
    QString TipoDescontoToString(RIDOzTipoDesconto tipo) const override;
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const override;
    QString CompOcorrenciaOutrosDadosToDescricao(RIDOzComplementoOcorrenciaOutrosDados c) const override;
    QString CompOcorrenciaOutrosDadosToCodigo(RIDOzComplementoOcorrenciaOutrosDados c) const override;
    void LerRetorno400(LeituraRetorno &leitura) const override;
    void LerRetorno240(LeituraRetorno &leitura) const override;
    QString CalcularNomeArquivoRemessa() const override;

    // The nine digits of the printed nosso número (year, generation code, sequence, digit); empty
    // when the bank issues the numbers and the title has none yet.
    QString NossoNumeroCompleto(const RIDOzTitulo &t) const;
    // "A" (registered, Modalidade 1, empty or not a number) or "C".
    QString TipoCobranca() const;
};
