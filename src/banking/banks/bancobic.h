#pragma once
// Banco Bic collected through Bradesco: slips under Bradesco's number (237) on Bradesco's frame, the
// eleven positions of its nosso número being the modality's characters 2-3, the beneficiary code and
// the six-digit nosso número; Bic's own CNAB 400 remittance (320 in the header and the details, a
// digit of its own in the file, records "1" and "2" per title). Returns are read by the base reader
// with Bic's code tables, carrying 237 or 320. CNAB 240 is not built for this bank.

#include "banking/core/bancoclass.h"

class RIDOzBancoBic : public RIDOzBancoClass {
public:
    explicit RIDOzBancoBic(RIDOzBanco *owner);

    // The nosso número's digit written into the remittance: modulus 11, weights 2 to 9 over the whole
    // modality and the nosso número; remainders 0 and 10 give "1", 1 gives "0", else 11 - remainder.
    QString CalcularDigitoVerificadorArquivo(const RIDOzTitulo &t) const;
    // The eleven positions of the slip's free field: modality characters 2-3, the beneficiary code
    // zero-filled to 3, the nosso número zero-filled to 6; a code or number longer is refused, naming
    // the bank.
    static QString OnzeBradesco(const RIDOzBancoClass &b, const RIDOzTitulo &t);
    // The motive's text, or its first two digits and " - Outros Motivos" when its group lists none.
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    static QString MotivoOuOutros(const TabelaCodigos &tabela, RIDOzTipoOcorrencia tipo, int codigo);
    // The CNAB 400 trailer: "9", 393 blanks, the sequence.
    static RegistroCnab Rodape400(const QString &nome);
    using RIDOzBancoClass::CodMotivoRejeicaoToDescricao;
};
