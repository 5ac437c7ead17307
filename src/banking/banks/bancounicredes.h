#pragma once
// Unicred do Brasil (136): Unicred RS with its own headers, CNAB 400 detail and reader, the CNAB 240
// segments' differences, the return hooks of its CNAB 240 files and the tables of instruction
// origins, movement complements and payment channels.

#include "banking/banks/bancounicredrs.h"

class RIDOzBancoUnicredES : public RIDOzBancoUnicredRS {
public:
    explicit RIDOzBancoUnicredES(RIDOzBanco *owner);

    // The lot version 944 switches the bank name of the headers to "UNICRED" (and writes lot version 44).
    bool VersaoNomeCurto() const { return Perfil().LayoutVersaoLote == 944; }
    QString NomeCabecalho() const { return VersaoNomeCurto() ? QStringLiteral("UNICRED") : Nome(); }

    QString CodComplementoMovimento(const QString &codigo) const;
    QString CodigoLiquidacaoDescricao(int canal) const;
    static QString CodJurosToStr(RIDOzCodigoJuros tipo, Currency valor);
    static QString CodDescontoToStr(RIDOzCodigoDesconto tipo);
    static QString CodMultaToStr(RIDOzCodigoMulta tipo);

    // The detail alone: no message record follows it.
    void GerarRegistroTransacao400(const RIDOzTitulo &t, ExecucaoRemessa &execucao) const override;
    void DefineRejeicaoComplementoRetorno(const QString &linha, RIDOzTitulo &t) const override;
    void DefineCanalLiquidacaoRetorno240(const QString &linha, RIDOzTitulo &t) const override;
    QString TipoOcorrenciaToDescricao(RIDOzTipoOcorrencia tipo) const override;
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    using RIDOzBancoUnicredRS::CodMotivoRejeicaoToDescricao;
    void LerRetorno400(LeituraRetorno &leitura) const override;
    void LerRetorno240(LeituraRetorno &leitura) const override;
};
