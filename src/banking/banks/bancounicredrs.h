#pragma once
// Unicred (091): a hook-driven bank over the generic headers, trailers and readers; its own CNAB 400
// detail and CNAB 240 segments P, Q and R, the nosso-número digit over carteira and number, and its
// code tables. Unicred ES derives from it and shares its pieces.

#include "banking/core/bancoclass.h"
#include "platform/decimal.h"
#include "platform/funcaoleve.h"

class RIDOzBancoUnicredRS : public RIDOzBancoClass {
public:
    explicit RIDOzBancoUnicredRS(RIDOzBanco *owner);

    // The declaration of the bank, for those that start from it.
    static std::shared_ptr<const DeclaracaoBanco> DeclaracaoUnicredRS();

    // The pieces the Unicred banks share.
    static QString CampoLivre(const RIDOzBancoClass &b, const RIDOzTitulo &t);
    static QString CodigoMoraJuros(const RIDOzTitulo &t);
    static QString CodigoDesconto(const RIDOzTitulo &t);
    static QString CodigoMulta(const RIDOzTitulo &t);
    // The fine in cents for a fixed-amount code: the amount itself when the title holds one, else the
    // document's percentage (cut to cents, or rounded half to even).
    static QString MultaEmCentavos(const RIDOzTitulo &t, bool cortar);
    // The nosso número and its digit as the records write them (zeros when the bank issues).
    static QString NossoNumeroComDigito(const RIDOzBancoClass &b, const RIDOzTitulo &t);
    // Segments P, Q and R; `ajustarP` lets a derived bank replace fields of P, `multa` gives R 75-89.
    using AjusteCampos = FuncaoLeve<void(QList<CampoRegistro> &)>;
    static QList<RegistroCnab> Segmentos240(const QString &banco, const AjusteCampos &ajustarP, FonteCampo multa);
    // The CNAB 240 layout of the segments, the fine of a percentage cut or rounded, read as T with its U.
    static LayoutBanco Layout240(const QString &banco, const AjusteCampos &ajustarP, bool cortarMulta);
    // The check digit (modulo 11 up to `pesoFinal`, remainders 0 and 1 give 0), the free field and the
    // mora, discount, fine and beneficiary-code hooks of both banks.
    static void DeclararComuns(DeclaracaoBanco &d, int pesoFinal);

    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, const QString &codigo) const override;
    QString MontaInstrucoesCNAB400(const RIDOzTitulo &t, int numeroRegistro) const override;
    void GerarRegistroTransacao400(const RIDOzTitulo &t, ExecucaoRemessa &execucao) const override;
    void LerRetorno240(LeituraRetorno &leitura) const override;
    bool ValidarDadosRetorno(const QString &agencia, const QString &conta, bool validaCodCedente,
                             const QString &cnpjcpf) const override;

protected:
    RIDOzBancoUnicredRS(RIDOzBanco *owner, std::shared_ptr<const DeclaracaoBanco> declaracao);
};
