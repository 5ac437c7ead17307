#pragma once
// Itaú (341): nosso número of 8 digits with its modulus-10 DAC (over carteira and number for the
// special carteiras, over agency, account, carteira and number for the others), the free field,
// CNAB 240 through the generic headers and trailers with the bank's segments, CNAB 400 with its
// record family by carteira, and the CNAB 400 return reader.

#include "banking/core/bancoclass.h"

class RIDOzBancoItau : public RIDOzBancoClass {
public:
    explicit RIDOzBancoItau(RIDOzBanco *owner);
    // A bank on Itaú's slip and reader under a declaration of its own.
    RIDOzBancoItau(RIDOzBanco *owner, std::shared_ptr<const DeclaracaoBanco> declaracao);
    static std::shared_ptr<const DeclaracaoBanco> DeclaracaoItau();

    // The species abbreviation of a return record's numeric species.
    static QString ConverteEspecieDoc(int codigo);
    // The instruction 1 a title is written with: the protest instruction when its own is "00".
    QString Instrucao1Efetiva(const RIDOzTitulo &t) const;
    // The protest or negativation date and days a title is written with.
    QPair<TDateTime, int> DataProtestoNegativacao(const RIDOzTitulo &t) const;

    void EhObrigatorioAgenciaDV() const override {}
    QString DefineCampoConvenio(int largura) const override { return QString(largura, u' '); }
    QString DefineCampoDigitoAgencia() const override { return QStringLiteral(" "); }
    QString DefineCampoDigitoConta() const override { return QStringLiteral(" "); }
    QString DefineCampoDigitoAgenciaConta() const override;
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    using RIDOzBancoClass::CodMotivoRejeicaoToDescricao;
    void LerRetorno400(LeituraRetorno &leitura) const override;
};
