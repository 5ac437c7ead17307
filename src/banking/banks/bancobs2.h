#pragma once
// Banco BS2 (218): CNAB 400 with its own header, detail (the fine, the layout version's fields, the
// payer's name twice) and invoice record for carteira 41; the nosso número of eleven digits shown
// without its first (one whose first digit is not zero is refused); the digit of modulus 11 whose
// remainders 0 and 1 give 1 up to layout version 5 and 0 from 6; Banco Inter's tables with its own
// occurrences; and a reader of its own that compares the CNPJ the file's header carries.

#include "banking/core/bancoclass.h"

class RIDOzBancoBS2 : public RIDOzBancoClass {
public:
    explicit RIDOzBancoBS2(RIDOzBanco *owner);

    // Digits 2 to 11 of the nosso número and its digit; a first digit other than zero is refused.
    QString CampoNossoNumero(const RIDOzTitulo &t) const;

    QString CalcularDigitoVerificador(const RIDOzTitulo &t) const override;
    QString GerarRegistroHeader240(int numeroRemessa, ExecucaoRemessa &execucao) const override;
    QString RecusaLayoutRemessa(RIDOzLayoutRemessa layout) const override;
    QString CalcularNomeArquivoRemessa() const override;
    void LerRetorno400(LeituraRetorno &leitura) const override;
    void LerRetorno240(LeituraRetorno &leitura) const override;
};
