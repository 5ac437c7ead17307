#pragma once
// Banco Votorantim (655): CNAB 400 only, with its own header, detail and reader; the barcode carries
// the beneficiary's agreement code and the nosso número in nine digits (one that does not fit is
// refused, as is a remittance number past the header's three digits), and the nosso-número digit of
// modulus 11 (remainder 0 gives 1, remainder 1 gives 0) appears on no record, barcode or box.
//
// The reader keeps the file's beneficiary apart (taken over only with LeCedenteRetorno) and refuses
// another bank's, code's or CNPJ's file before any title is handed over.

#include "banking/core/bancoclass.h"

class RIDOzBancoVotorantim : public RIDOzBancoClass {
public:
    explicit RIDOzBancoVotorantim(RIDOzBanco *owner);

    // The last nine digits of the nosso número, refused when its value does not fit in them.
    QString NossoNumeroNove(const RIDOzTitulo &t) const;

    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const override;
    QString GerarRegistroHeader240(int numeroRemessa, ExecucaoRemessa &execucao) const override;
    QString RecusaLayoutRemessa(RIDOzLayoutRemessa layout) const override;
    void LerRetorno400(LeituraRetorno &leitura) const override;
    void LerRetorno240(LeituraRetorno &leitura) const override;
};
