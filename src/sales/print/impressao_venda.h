#pragma once
// The print of a posted sale. A pure decision over the sale row, the station's settings and the
// user's answers gives the list of prints (receipt copies by their path, the extras, the preview
// after a coupon, the slips); the runner then makes each print. Raw prints go through the cash
// voucher frame, one job per document naming its printer. The posting calls it after its commit.

#include "platform/interlocutor.h"
#include "sales/posting/lancamento.h"
#include "sales/print/dados_venda.h"

#include <QSqlDatabase>

#include <functional>
#include <memory>

namespace Boletos {
class ComponenteBoletoVenda;
}

namespace UFuncoesVendas {

enum class PassoImpressao {
    Fiscal,           // the sale's SAT extract or NFC-e receipt
    ReciboTexto,      // a copy on the generic text printer
    Relatorio,        // a copy through the report (printer kinds "01", "03", or the preview)
    FarmaciaPopular,  // the popular-pharmacy non-fiscal print
    Romaneio,         // the delivery list (printed on kind "04" only)
    Etiqueta,         // the sale label
    Departamentos,    // the department tickets
    Previa,           // the preview after a coupon (the routine once more with preview and re-entry)
    Boletos,          // the sale's bank slips
    SemImpressora,    // no receipt printer chosen for the station: the message saying where to choose it
};

struct DecisaoImpressao {
    bool encontrada = false;  // false: missing (warned) or marked 'E' (silent)
    std::vector<PassoImpressao> passos;
};

// What a Yes to the sale's print says when the station has no receipt printer chosen.
const QString& MensagemSemImpressoraVenda();

// Decides the prints, asking the questions the settings call for through pergunta. temRomaneio: the
// sale has delivery-list rows. perguntaNao, when given, asks "Deseja imprimir a venda?" with No as the
// default button, where the shop turned Yes off for the sale's kind.
DecisaoImpressao DecidirImpressao(const Registro& venda, const AjustesImpressao& a, bool previa, bool reentrada,
                                  bool temRomaneio, const Pergunta& pergunta, const Pergunta& perguntaNao = {});

// "Deseja imprimir a venda?" has Yes as its default button: the sale parameters' choice for a cash
// sale (pergunta_botao_imprimir_vista) or a sale on credit (pergunta_botao_imprimir_prazo).
bool PerguntaImprimirComSim(const Registro& venda, const AjustesImpressao& a);

// What other parts of the program print for a sale: the fiscal receipts and the pharmacy print
// (the defaults print nothing), the report copy and the label (the defaults run them on the report
// engine), and the slips (the default builds them on the slip component and prints them through the
// station's slip engine).
class ExtrasImpressao {
public:
    virtual ~ExtrasImpressao() = default;
    // The sale screen's slip component, which its posting prepared; nullptr: one of the print's own.
    ::Boletos::ComponenteBoletoVenda* componenteBoletos = nullptr;
    // The store's logo file of the report (the fiscal configuration's); empty: none.
    std::function<QString()> caminhoLogo;
    // What the runner hands the defaults before it calls them.
    struct Contexto {
        QSqlDatabase db;
        int estacao = 0;
        const AjustesImpressao* ajustes = nullptr;
        Pergunta pergunta;
        platform::Interlocutor* quem = &platform::caixas();  // the runner's: who the defaults tell
    };
    Contexto contexto;

    virtual void Fiscal(int numero) { (void)numero; }
    virtual void Relatorio(int numero, bool previa);
    // The linked coupon of a popular-pharmacy sale (ImpressaoFarmaciaPopular, when the program set it).
    virtual void FarmaciaPopular(int numero);
    virtual void Etiqueta(int numero, const QString& impressora);
    virtual void Boletos(QSqlDatabase db, int numero);
};

// What prints a sale's popular-pharmacy linked coupon (database, station, sale number); the pharmacy
// sets it. Empty: nothing is printed.
std::function<void(QSqlDatabase, int, int)>& ImpressaoFarmaciaPopular();

class ImpressoraVenda : public ImpressaoVenda {
public:
    // extras: nullptr for the defaults; pergunta: empty for the interlocutor's questions.
    ImpressoraVenda(QSqlDatabase db, int estacao, ExtrasImpressao* extras = nullptr, Pergunta pergunta = {});
    // its questions and its default extras refer to itself: never copied
    ImpressoraVenda(const ImpressoraVenda&) = delete;
    ImpressoraVenda& operator=(const ImpressoraVenda&) = delete;

    // Who the print's failures are told and, without a pergunta of its own, its questions asked
    // (the boxes' unless handed one).
    void usarInterlocutor(platform::Interlocutor& i) { interlocutor_ = &i; }
    platform::Interlocutor& interlocutor() const { return *interlocutor_; }

    void Imprimir(int numero) override { Imprimir(numero, false, false); }
    // True when the sale was found and not skipped (also after an error, which is shown).
    bool Imprimir(int numero, bool previa, bool reentrada);
    // The station's last sale; always false.
    bool ImprimirUltimaVenda(int estacao);

private:
    void executar(int numero, const DadosVenda& d, const AjustesImpressao& a, const DecisaoImpressao& decisao,
                  bool previa);

    QSqlDatabase db_;
    int estacao_;
    ExtrasImpressao* extras_;
    ExtrasImpressao padrao_;
    Pergunta pergunta_;
    Pergunta perguntaNao_;  // the interlocutor's question with No as default (empty: pergunta_ asks)
    platform::Interlocutor* interlocutor_ = &platform::caixas();
};

// The print after the sales of one screen: its slip component, handed to each posting (which
// prepares it), and the print that runs after the commit and prints the slips on that component.
class PosVenda {
public:
    PosVenda();
    ~PosVenda();
    PosVenda(const PosVenda&) = delete;
    PosVenda& operator=(const PosVenda&) = delete;
    // Gives the request its slip component and its print, on this connection and the request's station.
    void Completar(QSqlDatabase db, PedidoLancamento& pedido);
    // The station's last sale printed again with the same extras.
    void ImprimirUltimaVenda(QSqlDatabase db, int estacao);
    ExtrasImpressao& Extras();
    // Who the prints it makes tell and ask (the boxes' unless handed one).
    void usarInterlocutor(platform::Interlocutor& i) { interlocutor_ = &i; }
    platform::Interlocutor& interlocutor() const { return *interlocutor_; }

private:
    platform::Interlocutor* interlocutor_ = &platform::caixas();
    struct Dados;
    std::unique_ptr<Dados> d_;
};

}  // namespace UFuncoesVendas
