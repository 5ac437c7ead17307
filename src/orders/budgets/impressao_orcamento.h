#pragma once
// The budget's 48-column slip (a pure function of the stored budget and the station's settings) and
// the print routine run after a posting, a finalisation and from the maintenance list: the question,
// then per copy the A4 page (impressora "01" or "03", through the report engine's options window)
// or the slip on the printer named in the settings. The e-mail renders the A4 page to a PDF in the
// data folder and hands it to the mail compose dialog, addressed to the customer.

#include "cash/comprovantes.h"
#include "orders/budgets/lancamento_orcamento.h"
#include "platform/currency.h"
#include "platform/decimal.h"
#include "platform/interlocutor.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace report {
class Relatorio;
}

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
    bool perguntarVista = false;   // PERGUNTAR_IMPRIMIR_PRECO_VISTA: "Imprimir valor a vista?"
    bool omitirRazaoSocial = false;  // retirar_razaos_folha_a4 'S'
    QString rodape;                // parametros_nota.rodape_relatorio
    static ConfigSlipOrcamento Ler(QSqlDatabase db, int estacao);
};

UFuncoesCaixa::Escritas SlipOrcamento(const DadosSlipOrcamento& d, const ConfigSlipOrcamento& cfg,
                                      const UFuncoesCaixa::EmpresaComprovante& empresa);
DadosSlipOrcamento LerSlipOrcamento(QSqlDatabase db, int numero, bool comEndereco);

// The print of the maintenance list and of the postings: "Imprimir orçamento?" (No: true), then
// numero_vias copies by the first two characters of impressora. With `email`, no question and no
// copies: the PDF mailed once. False after an error (told). The questions and the errors go to the
// interlocutor given (the program's boxes unless another is).
class ImpressoraOrcamento : public ImpressaoOrcamento {
public:
    ImpressoraOrcamento(QSqlDatabase db, int estacao, QString titulo = QStringLiteral("Inclusão de Orçamento"))
        : db_(db), estacao_(estacao), titulo_(std::move(titulo)) {}
    void Imprimir(int numero) override { Executar(numero); }
    void Enviar(int numero) override { Executar(numero, true); }
    bool Executar(int numero, bool email = false);

    std::function<QDateTime()> agora;  // "Impresso em"; unset: now

    void usarInterlocutor(platform::Interlocutor& i) { quem_ = &i; }
    platform::Interlocutor& interlocutor() const { return *quem_; }

private:
    bool EnviarEmail(int numero, report::Relatorio& pagina);

    QSqlDatabase db_;
    int estacao_;
    QString titulo_;
    platform::Interlocutor* quem_ = &platform::caixas();
};

}  // namespace orders::orcamentos
