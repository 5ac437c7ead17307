#pragma once
// The budget's 48-column slip (a pure function of the stored budget and the station's settings) and
// the print routine run after a posting, a finalisation and from the maintenance list: the question,
// then one slip per copy on the printer named in the settings. The page layout (impressora "01" or
// "03") and the mailed PDF are not printed by this routine: it reports so and prints nothing.

#include "cash/comprovantes.h"
#include "orders/budgets/lancamento_orcamento.h"
#include "platform/currency.h"
#include "platform/decimal.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace orders::orcamentos {

struct EnderecoSlip {
    QString endereco, bairro, numero, cidade, estado, cep, telefone;
};

struct DadosSlipOrcamento {
    int numero = 0;
    QDate emissao;
    QString codigoCliente, nomeCliente, codigoVendedor, nomeVendedor;
    std::optional<EnderecoSlip> endereco;  // printed when extrato_cliente is "I"
    Currency totalVista, totalPrazo;
    QString obs[4];
    struct Servico {
        QString codigo, nome;
        Currency total;
    };
    std::vector<Servico> servicos;
    struct Item {
        QString codigo, nome;
        Decimal qtd;
        Currency valorUnVista;
    };
    std::vector<Item> itens;
};

struct ConfigSlipOrcamento {
    QString impressora, outraImpressora, porta, mensagem1, mensagem2;
    int numeroVias = 1, linhasPular = 0, validade = 0;
    bool enderecoCliente = false;  // parametros_caixa.extrato_cliente = 'I'
    static ConfigSlipOrcamento Ler(QSqlDatabase db, int estacao);
};

UFuncoesCaixa::Escritas SlipOrcamento(const DadosSlipOrcamento& d, const ConfigSlipOrcamento& cfg,
                                      const UFuncoesCaixa::EmpresaComprovante& empresa);
DadosSlipOrcamento LerSlipOrcamento(QSqlDatabase db, int numero, bool comEndereco);

// The print of the maintenance list and of the postings: "Imprimir orçamento?" (No: true), then
// numero_vias copies by the first two characters of impressora. False after an error (shown).
class ImpressoraOrcamento : public ImpressaoOrcamento {
public:
    ImpressoraOrcamento(QSqlDatabase db, int estacao, QString titulo = QStringLiteral("Inclusão de Orçamento"))
        : db_(db), estacao_(estacao), titulo_(std::move(titulo)) {}
    void Imprimir(int numero) override { Executar(numero); }
    bool Executar(int numero);

private:
    QSqlDatabase db_;
    int estacao_;
    QString titulo_;
};

}  // namespace orders::orcamentos
