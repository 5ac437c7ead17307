#pragma once
// Cresol SC/RS: Bradesco's frame under Bradesco's number (237, Cresol's 133 as correspondent), a
// CNAB 400 remittance on Bradesco's records with blanks where Uniprime writes instructions, returns
// checked against the convênio, and motives keyed by their text (letters or numbers). No CNAB 240
// remittance; CNAB 240 returns through the generic reader, described from the same motive table.

#include "banking/banks/familiabradesco.h"

class RIDOzBancoCresolSCRS : public RIDOzBancoFamiliaBradesco {
public:
    explicit RIDOzBancoCresolSCRS(RIDOzBanco *owner);

    // The records and rules Cresol starts from.
    static std::shared_ptr<const DeclaracaoBanco> DeclaracaoCresolSCRS();

    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const override;
    QString RecusaLayoutRemessa(RIDOzLayoutRemessa layout) const override;

protected:
    RIDOzBancoCresolSCRS(RIDOzBanco *owner, std::shared_ptr<const DeclaracaoBanco> declaracao);
    QString CodigoEmpresaRetorno() const override;
    int PosicaoAgenciaRetorno() const override { return 25; }
    bool MotivoValido(const QString &codigo) const override;
    void AdicionarMotivo(RIDOzTitulo &t, const QString &codigo) const override;
};
