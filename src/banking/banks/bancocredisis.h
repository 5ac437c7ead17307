#pragma once
// CrediSIS (097): a nosso número of six with its modulus-11 digit, the twenty-digit number of the slip
// (bank, digit, agency, convênio and number) that makes the free field and the CNAB 400 number, the
// CNAB 400 remittance of the bank's layout 1.1 (detail and optional detail), the CNAB 240 remittance
// (P, Q, R), and readers of both layouts: CNAB 400 in layout 1.1 and in the older one on Banco do
// Brasil's positions, told apart by the header's version, each with its own operation codes.

#include "banking/core/bancoclass.h"

class RIDOzBancoCredisis : public RIDOzBancoClass {
public:
    explicit RIDOzBancoCredisis(RIDOzBanco *owner);

    // "097", the digit, agency in 4, convênio in 6 and the number in 6: refused when one does not fit.
    QString NossoNumero20(const RIDOzTitulo &t) const;

    // The codes of the layout in use: CNAB 400's of layout 1.1 unless the file read was of the older
    // layout; the text of the code the member is written back as, the older layout's default "02"
    // included.
    RIDOzTipoOcorrencia CodOcorrenciaToTipo(int codigo) const override;
    QString TipoOcorrenciaToCod(RIDOzTipoOcorrencia tipo) const override;
    QString TipoOcorrenciaToCodRemessa(RIDOzTipoOcorrencia tipo) const override;
    RIDOzTipoOcorrencia CodOcorrenciaToTipoRemessa(int codigo) const override;
    QString TipoOcorrenciaToDescricao(RIDOzTipoOcorrencia tipo) const override;
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    using RIDOzBancoClass::CodMotivoRejeicaoToDescricao;
    void LerRetorno400(LeituraRetorno &leitura) const override;
    void LerRetorno240(LeituraRetorno &leitura) const override;

private:
    void LerRetorno400Versao11(LeituraRetorno &leitura) const;
    const TabelaCodigos &TabelaDoLayout() const;
    mutable bool m_leitura400Antiga = false;
};
