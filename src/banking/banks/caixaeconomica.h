#pragma once
// Caixa Econômica Federal (104, SIGCB): carteiras "RG" and "SR" with the modality of who issues,
// the 17-digit nosso número (modality and 15 digits) with its modulus-11 digit, the beneficiary code
// of six or seven digits with its own digit, the free field, and the CNAB 240 and 400 files.

#include "banking/core/bancoclass.h"

class RIDOzCaixaEconomica : public RIDOzBancoClass {
public:
    explicit RIDOzCaixaEconomica(RIDOzBanco *owner);

    // "11", "14", "21" or "24"; raises for a carteira other than "RG" or "SR".
    QString RetornaModalidade(const RIDOzTitulo &t) const;
    static QString ConverteModalidadeEmCodCarteira(int modalidade);
    // The beneficiary code zero-filled to 7 (layout versions 107/67 or 7) or 6.
    QString DefineCodigoCedente() const;
    QString FormataNossoNumero(const RIDOzTitulo &t) const;
    QString CalcularDVCedente() const;

    void EhObrigatorioAgenciaDV() const override {}
    QString DefineAceiteImpressao(const RIDOzTitulo &t) const override;
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    using RIDOzBancoClass::CodMotivoRejeicaoToDescricao;
    void LerRetorno240(LeituraRetorno &leitura) const override;
    void LerRetorno400(LeituraRetorno &leitura) const override;
};
