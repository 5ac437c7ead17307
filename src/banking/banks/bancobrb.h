#pragma once
// BRB (070): the ASBACE key as free field and nosso número, the bank's own remittance (a 39-character
// header, one 400-character line per title, the generic trailer) and its return reader.

#include "banking/core/bancoclass.h"

class RIDOzBancoBRB : public RIDOzBancoClass {
public:
    explicit RIDOzBancoBRB(RIDOzBanco *owner);

    // The 25 digits of the key: agency, account, modality, sequence, bank and the ASBACE pair.
    QString MontarChaveASBACE(const RIDOzTitulo &t) const;
    // The 39-character header line (kept apart from the 400-character records of the layout).
    static const RegistroCnab &RegistroCabecalho();
    void GerarRegistroHeader400(int numeroRemessa, ExecucaoRemessa &execucao) const override;
    void GerarRegistroTransacao400(const RIDOzTitulo &t, ExecucaoRemessa &execucao) const override;
    void LerRetorno400(LeituraRetorno &leitura) const override;
};
