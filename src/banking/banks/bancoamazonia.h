#pragma once
// Banco da Amazônia (003): a nosso-número width by carteira and convênio, its eleven-position
// modulus-11 digit (with "X"), two free fields by carteira, the CNAB 240 remittance (P, Q, R) and
// readers of both layouts (the CNAB 400 one in two forms by the convênio's length); a CNAB 400
// remittance refused.

#include "banking/core/bancoclass.h"

class RIDOzBancoAmazonia : public RIDOzBancoClass {
public:
    explicit RIDOzBancoAmazonia(RIDOzBanco *owner);

    // The remainder of the first eleven characters weighted 7, 8, 9, 2, ... 9 (others count 0).
    static int Modulo11BB(const QString &valor);
    // The number in the title's width: zeros on the left, carteira "001" its digits and blanks.
    QString FormataNossoNumero(const RIDOzTitulo &t) const;
    // The 25 characters of the free field; refused when they would not be 25.
    QString CampoLivreAmazonia(const RIDOzTitulo &t) const;

    int CalcularTamMaximoNossoNumero(const QString &carteira, const QString &nossoNumero, const QString &convenio) const override;
    QString CalcularDigitoVerificador(const RIDOzTitulo &t) const override;
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    using RIDOzBancoClass::CodMotivoRejeicaoToDescricao;
    QString RecusaLayoutRemessa(RIDOzLayoutRemessa layout) const override;
    QString CalcularNomeArquivoRemessa() const override;
    void LerRetorno400(LeituraRetorno &leitura) const override;
    void LerRetorno240(LeituraRetorno &leitura) const override;
};
