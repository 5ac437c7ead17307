#pragma once
// Banco Santander (033): nosso número of 12 digits with its modulus-11 digit (over its last 7
// digits in CNAB 400), the free field of the beneficiary code and modality, the species and protest
// rules by layout, and the CNAB 400 and 240 files with their readers.

#include "banking/core/bancoclass.h"

class RIDOzBancoSantander : public RIDOzBancoClass {
public:
    explicit RIDOzBancoSantander(RIDOzBanco *owner);

    // The carteira a title is written and printed with (4, 5 and 6 stand for 102, 101 and 201);
    // the title keeps its own.
    static QString CarteiraEfetiva(const RIDOzTitulo &t);
    QString DefineCarteira(const RIDOzTitulo &t) const;
    static QString CodEspecieDocToTipo(int codigo);
    // The free field: "9", the beneficiary code in 7, the nosso número with its digit in 13, "0" and
    // the modality in 3.
    static QString CampoLivre(const RIDOzCedente &c, const QString &nossoNumeroComDigito);
    // The protest fields of a title, worked out on copies of its instructions: CNAB 240 protest code,
    // days and write-off code; CNAB 400 the protest period and the two instructions written.
    struct Instrucoes {
        QString texto, instrucao1, instrucao2;
    };
    Instrucoes InstrucoesDoTitulo(const RIDOzTitulo &t) const;

    QString InstrucoesProtesto(const RIDOzTitulo &t) const override { return InstrucoesDoTitulo(t).texto; }
    QString CodMotivoRejeicaoToDescricao(RIDOzTipoOcorrencia tipo, int codigo) const override;
    using RIDOzBancoClass::CodMotivoRejeicaoToDescricao;
    void GerarRegistroTransacao400(const RIDOzTitulo &t, ExecucaoRemessa &execucao) const override;
    void LerRetorno400(LeituraRetorno &leitura) const override;
    void LerRetorno240(LeituraRetorno &leitura) const override;

    // For the banks that write Santander's CNAB 400 under a declaration of their own: the records,
    // a bank's differences put over them (ComCampos).
    RIDOzBancoSantander(RIDOzBanco *owner, std::shared_ptr<const DeclaracaoBanco> declaracao);
    static RegistroCnab Cabecalho400();
    static RegistroCnab Detalhe400();
    static RegistroCnab Mensagem400(int linha);
    static RegistroCnab Rodape400();
};
