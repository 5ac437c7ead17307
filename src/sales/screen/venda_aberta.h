#pragma once
// The open sale of a station at the counter, headless: it holds the station (a second screen of the
// station is refused), keeps the header, items, grid and lot rows in memory and writes each change
// to the station's work tables at once (one round trip per row write), so a crash keeps the sale
// and the next opening offers it back. Totals are computed in memory by the sale's rules; refusals
// and questions go through the interlocutor its window hands it (the message boxes when none was
// handed), a manager's release through the rights module, before any write.

#include "platform/currency.h"
#include "platform/decimal.h"
#include "platform/interlocutor.h"
#include "platform/pg/pgdireto.h"
#include "sales/drafts/edicao_rascunho.h"
#include "products/pesquisa_venda.h"
#include "sales/posting/tabelas_venda.h"
#include "sales/screen/linha_item.h"
#include "sales/screen/totais_venda.h"

#include <QDate>
#include <QSqlDatabase>
#include <QVariantMap>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <optional>
#include <utility>
#include <vector>

namespace TelaVenda {

// The station's settings the screen reads once per sale.
struct ParametrosVendaTela {
    ParametrosLinha linha;
    int casasQtd = 2;
    int ramoAtividade = 1;
    QString iniciarVendaTipo = QStringLiteral("V");
    bool iniciarCodigoCliente = false, iniciarCodigoVendedor = false;
    int codigoCliente = 0, codigoVendedor = 0;
    QString bloquearCliente;
    bool modoPdv = false;
    bool controlarKits = false;
    bool controleVencimentoSimples = false;
    bool permitirProdutoSemEstoque = false;  // PERMITIR_PRODUTO_SEM_ESTOQUE 'S'
    bool permiteQtdNegativa = false;
    bool pedirSenhaAlterarValorUn = false;
    bool promocaoSomenteAVista = false;      // 'S': credit sales get the promotion price too
    bool recalculaValorVenda = false;        // the payment's page change prices the lines for the new type
    bool incluirProdutoAutomaticamente = false;
    bool avisarPontoPedido = false, avisarProdutoSemEstoque = false;
    bool validarQtdUnidadeMedida = false;
    bool retirarEstoqueOrcamento = false;
    bool trabalharComprimento = false;
    UFuncoesGerais::EtiquetaBalanca etiqueta;
    QString modeloBalanca, portaBalanca;
    int baudBalanca = 1, dadosBalanca = 1, leiturasBalanca = 3;
    bool converterKgUn = false;
    bool exibirStatusDebito = false;    // the customer's debt picture is shown
    Currency debitoAte[4];              // its thresholds: up to the first, the first picture, ...
    bool pesquisaSimplesCliente = false;
    bool mesclarTabelaPreco = false;    // a price table's name follows the product's name
    bool iniciarPedido = false;         // a new sale starts non-fiscal whatever the station emits
    // A non-fiscal sale paid by card, or by PIX, is made fiscal without asking.
    bool converteCartaoFiscal = false, convertePixFiscal = false;
    bool permiteAlterarData = false;    // the emission date may be typed
    bool pesquisaOsDocumento = false;   // a typed optical order is only recorded, not loaded
    bool incluirMecanico = false;       // a workshop: the plate finds the vehicle, the posting keeps it
    bool exigeObs = false;              // a sale is paid only with its observations filled
    bool avisarVendaLancada = true;     // "Venda lançada com sucesso!" once a sale posts
    bool focoDocumento = false;         // a new sale starts in the document box
    bool permitirAlterarPrecoServico = false;  // the services' value cell may be typed over
    bool pesquisaCondicional = false;   // pulling a conditional goes through the customer's open ones
    bool travarFocoCodigo = false;      // the cursor moved onto a description it cannot type goes to the code
    bool pesquisaAvancadaProdutos = false;  // F6 opens the advanced product search (any column, "Nome" first)
    int diasCarencia = 0;
};
ParametrosVendaTela LerParametrosVendaTela(QSqlDatabase db);

struct ItemAberto {
    int pk = 0;  // 0: not written yet
    LinhaItem linha;
    qint64 codigoProduto = 0;
    QString codigoString, nome, un, aliquota, ncm, tipo = QStringLiteral("P");
    bool grade = false, lote = false, fp = false, rateioDesconto = true, puxouOrcamento = false;
    // Taken from a conditional: the goods are already out, the posting moves no stock for it.
    bool puxouCondicional = false;
    Decimal custoUn, ml, icms, pis, cofins, qtdComprimidos;
    Decimal comprimento, qtdComprimento;  // a piece's length and the pieces of a length-measured row
    Decimal qtdPrescrita;                 // the programme row's prescribed dosage
    Currency valorIcms, valorFp, valorDatasus, comissaoTabelaPreco;
    // The popular-pharmacy programme's answer for the row ("Pré Autorizado", "Não Autorizado") and
    // the patient's share.
    QString autorizacao;
    Currency valorPaciente;
    int codigoCfop = 0;
    QString cfop, cstIcms, cstPis, cstCofins, cstIpi, nomeTabelaPreco, historico, descricaoCompleta;
    int numeroCondicional1 = 0, pkCondicional2 = 0, pkOrcamentos2 = 0, numeroOrcamentos1 = 0;
    int numeroOs1 = 0, pkOs2 = 0;
};

struct LinhaGradeAberta {
    int pk = 0;
    qint64 codigoProduto = 0;
    int tamanho = 0, cor = 0;  // 0: not chosen
    int qtd = 0;
};

struct LinhaLoteAberta {
    int pk = 0;
    qint64 codigoProduto = 0;
    QString lote;
    int lotePk = 0;
    Decimal qtd;
    bool entregue = false;  // handed over at the counter (the lot list's box)
};

struct ServicoAberto {
    int pk = 0;
    int codigoServico = 0;
    QString servico, aliquota;
    Currency valor, custo, valorTotal;
    Decimal qtd = Decimal::fromInt(1);
    int pkOrcamentos2 = 0, numeroOrcamentos1 = 0;  // the budget service it came from
    int pkOs2 = 0, numeroOs1 = 0;                   // the service-order service it came from
};

struct CabecalhoAberto {
    QDate emissao;
    QString tipo = QStringLiteral("V"), np = QStringLiteral("P");
    int codigoCliente = 0, codigoVendedor = 0;
    QString nomeCliente, nomeVendedor, obs1;
    QString obs2, obs3, obs4;
    QString pessoa = QStringLiteral("F"), cpfCnpj;
    Currency creditoCompra;  // the customer's store credit (used by the payment when above 0)
    // Whether a payment left for this sale had the store credit ticked: the next payment of the sale
    // starts so. None (a new sale or customer): ticked when the customer has credit.
    std::optional<bool> usarValeCompra;
    int numeroMesa = 0;      // the table, room or web order the sale closes
    // The highest item and advance keys of the table or room as the screen loaded it: what came
    // later is not in this sale and stays with the table. -1: not loaded here.
    int ultimoItemMesa = -1, ultimoAdiantamentoMesa = -1;
    // The room's stay as the screen loaded it (UFuncoesVendas::SqlEstadiaApartamento); none: not loaded.
    std::optional<QString> estadiaApartamento;
    // The lines of the table or room as the screen loaded them (UFuncoesVendas::SqlLinhasConsumo); none: not loaded.
    std::optional<QString> linhasMesa;
    // The budgets pulled, by number: their header's row version when pulled; the workshop orders,
    // their advance and lines then (UFuncoesVendas::SqlVersaoOrdem).
    std::map<int, QString> versoesOrcamentos, versoesOrdens;
    // The optical orders whose products were loaded: their row's version then.
    std::map<int, QString> versoesOtica;
    int codigoAgenda = 0;    // the appointment the sale came from
    // The vehicle served (a workshop) and its mechanic or electrician.
    QString placa, km, modelo, frota, complemento;
    int codigoVeiculo = 0;
    int codigoMecanico = 0;
    QString nomeMecanico;
    // The prescribing doctor of a programme sale, and the document (an optician's order).
    int codigoMedico = 0, crmMedico = 0;
    QString nomeMedico, ufCrm;
    QDate dataPrescricao;
    int documento = 0;
    Currency adiantamento;
    CabecalhoTotais totais;
};

// Where the screen puts the cursor after an item command.
enum class FocoItem { Codigo, Quantidade, ValorUn, Grade, Lote };

struct ResultadoItem {
    bool incluido = false;  // at least one row was configured and written
    FocoItem foco = FocoItem::Codigo;
    int linha = -1;  // index of the row concerned (the last configured), -1 when none
};

enum class ModoItem { Atual, PorNumero, Ultimo };

// The fiscal profile's columns as a row takes them, read in this order from configuracao_cfop (f).
extern const char* const kColunasPerfilFiscal;
// Copies them into the row from `linha[inicio]` on.
void CopiarPerfilFiscal(ItemAberto& it, const std::vector<pgdireto::Valor>& linha, size_t inicio);

// One row of a product's price tables (its price, quantity, table and commission).
using LinhaTabelaPrecoVenda = orders::LinhaTabelaPreco;

// The fiscal modes of the header ("C" posts like "P" without a document): P and S with SAT on the
// station, P and N with NFC-e, all four otherwise; and the mode the screen shows at its creation.
struct OpcoesModoFiscal {
    QStringList opcoes;
    QString inicial;
};
OpcoesModoFiscal OpcoesDoModoFiscal(bool sat, bool nfce, int ramoAtividade);
// The mode a new sale starts in.
QString ModoFiscalDaNovaVenda(bool sat, bool nfce, bool iniciarPedido);
// Whether the posted sale `numero` still stands (not reversed since the screen named it).
bool VendaSegueLancada(QSqlDatabase db, int numero);
// The label of a mode: "Modo não fiscal", "Modo SAT", "Modo NFCe"; nothing for "C" (the label stays).
std::optional<QString> RotuloModoFiscal(const QString& np);

class VendaAberta {
public:
    VendaAberta(QSqlDatabase db, int estacao);
    ~VendaAberta();
    VendaAberta(const VendaAberta&) = delete;
    VendaAberta& operator=(const VendaAberta&) = delete;

    // Whom the sale tells its refusals and asks its questions (the pulls of other documents too).
    void usarInterlocutor(platform::Interlocutor& i) { quem_ = &i; }
    platform::Interlocutor& interlocutor() const { return *quem_; }

    // Holds the station and creates its tables. False (after saying why) when another screen holds
    // the station or a table could not be made.
    bool Abrir();
    // The station's open sale kept at a logoff by another user: refused to this one unless a
    // manager releases its drop (then the next IniciarVenda drops it without asking).
    bool PendenteDoUsuario();
    // Starts a sale: takes up an unfinished one (asked when `avisar`, silently discarded otherwise)
    // or writes a new header. Returns whether a sale was taken up.
    bool IniciarVenda(bool avisar);
    // The next IniciarVenda takes up the sale in the tables without asking: a posted sale the sale
    // list copied there to be finished again.
    void TomarDuplicada() { tomarDuplicada_ = true; }
    // Empties the open sale (a failure is shown; returns false).
    bool LimparVenda();
    // The items, services, grid and lot rows read again from the station's tables, and the totals:
    // after a connection made again, a write whose answer was lost may or may not have happened.
    void RecarregarDasTabelas();
    // The sale given up by the cashier (Alt+F3): each of its items is logged as a deleted one, as an
    // item cancelled alone is, and the sale emptied, in one transaction.
    bool AbandonarVenda();

    // ---- items ----
    ResultadoItem IncluirProduto(const QString& texto);
    // A kit whose lines were being written when IncluirProduto failed (the connection fell): its
    // name and how many lines it has; taken once. Nothing when the last inclusion ended.
    struct KitInterrompido {
        QString nome;
        int linhas = 0;
    };
    std::optional<KitInterrompido> TomarKitInterrompido() { return std::exchange(kitEmCurso_, std::nullopt); }
    ResultadoItem AlterarQuantidade(ModoItem modo, int linhaOuNumero, Decimal qtd);
    ResultadoItem AlterarValorUnitario(ModoItem modo, int linhaOuNumero, Decimal valorUn);
    ResultadoItem AlterarValorTotal(ModoItem modo, int linhaOuNumero, Currency total);
    ResultadoItem AplicaDescontoUnitario(ModoItem modo, int linhaOuNumero, Decimal valor);
    // The margin cell ("% ML") of the row: a lower margin needs a manager where the station asks one
    // for price changes (refused: the old margin stays, false); the unit price follows the cost.
    bool AlterarMargem(int linha, Decimal ml);
    // The profile cell ("Perfil"): empty is profile 1; a known profile brings its CFOP and tax
    // codes, an unknown one clears the cell after "Perfil não encontrado!" (false).
    bool AlterarPerfil(int linha, const QString& texto);
    // Deletes an item (asked first); true when deleted.
    bool ExcluirProduto(ModoItem modo, int linhaOuNumero);
    // The same without question, message or deletion log (a pull replacing the rows).
    void ExcluirItemSemPerguntar(int linha);

    // ---- the length and programme cells of the item at `linha` ----
    // A piece's length, and the pieces (which count only when the station works by length): with
    // both above 0 the quantity is their product and the row is priced again.
    void AlterarComprimento(int linha, Decimal comprimento);
    void AlterarQtdComprimento(int linha, Decimal pecas);
    // The tablets of a row: a programme row's value is the unit price times the tablets, by the
    // rounding mode; the line's total follows its post rule (unit price times quantity).
    void AlterarQtdComprimidos(int linha, Decimal comprimidos);
    // The prescribed dosage, only stored.
    void AlterarPosologia(int linha, Decimal posologia);
    // The programme's answer for the row: its authorisation text, the patient's and the programme's
    // shares. An authorised row's total becomes the two shares together, so the sale's total (less
    // the programme's share) is what the patient pays; the totals follow.
    void DefinirAutorizacaoFP(int linha, const QString& autorizacao, Currency valorPaciente, Currency valorDatasus);
    // The popular-pharmacy rows the programme did not authorise, sold outside it: the product's
    // normal price, no programme share. Or taken out of the sale (logged as deleted items).
    void VenderForaDoProgramaFP();
    void RetirarItensNaoAutorizadosFP();

    // ---- grid and lot distributions of the item at `linha` ----
    bool IncluirGrade(int linha, int tamanho, int cor, int qtd);
    bool IncluirLote(int linha, int lotePk, const QString& lote, Decimal qtd);
    bool ExcluirGrade(int pk);
    bool ExcluirLote(int pk);
    // The lot row's "delivered" box.
    void MarcarLoteEntregue(int pk, bool entregue);
    // Brings every grid or lot item to its distribution. With `validar`, a grid and lot that differ
    // are reported (the product named; into `problema` when given, else in a box) and true is returned.
    bool VerificaLoteGrade(bool validar, QString* problema = nullptr);

    // ---- header ----
    // 'V' <-> 'P', the lines priced for the new type; from the payment window (`pagamentoAberto`) only
    // where the shop asks it (recalcula_valor_venda), the typed prices standing otherwise.
    void AlterarTipoVenda(bool pagamentoAberto = false);
    // The fiscal mode (Ctrl+F): 'P' <-> 'S' with SAT on the station, 'P' <-> 'N' with NFC-e, else 'P';
    // a fuel station keeps its mode.
    void AlterarTipoLancamento(bool sat, bool nfce);
    void DefinirCliente(int codigo, const QString& nome);
    // A customer typed or chosen: read, checked by the irregular-customer rule (blocked, asked or
    // accepted by bloquear_cliente); false (code cleared) when not found or refused.
    bool SelecionarCliente(int codigo);
    // A seller typed: false ("Código Não Encontrado !") when there is none.
    bool SelecionarVendedor(int codigo);
    // A plate typed: the registered vehicle's data and its customer come with it; an unknown plate
    // asks "Veiculo não encontrado!\rDeseja Continuar?" (No clears it, false); empty clears the vehicle.
    // Without `procurar` (a station that keeps no vehicles) the plate is only recorded.
    bool SelecionarPlaca(const QString& placa, bool procurar = true);
    // The vehicle's mileage, model, fleet number and complement as typed (upper case), written with
    // the plate.
    void DefinirDadosVeiculo(const QString& km, const QString& modelo, const QString& frota, const QString& complemento);
    // A mechanic typed: its name, or "Código não encontrado!" and the code cleared (false); 0 clears.
    bool SelecionarMecanico(int codigo);
    // The vehicle and mechanic a service order holds, copied as the order has them (no look-up, no
    // question): the vehicle when the order names one; the mechanic only when the sale has none.
    struct VeiculoOrigem {
        int codigoVeiculo = 0;
        QString placa, km, modelo, frota;
        int codigoMecanico = 0;
        QString nomeMecanico;
    };
    void CopiarVeiculoDaOrigem(const VeiculoOrigem& o);
    // The person type 'F' or 'J' (anything else changes nothing).
    void DefinirPessoa(const QString& pessoa);
    // The customer's CPF (person) or CNPJ (company) typed: an invalid one is erased after
    // "CPF inválido!" or "CNPJ inválido!" and false returned; an empty one is accepted.
    bool DefinirCpfCnpj(const QString& texto);
    // The debt picture of the customer (1 to 4 by the overdue sum against the station's
    // thresholds), 0 for none: no customer, the picture off, or a sum above the last threshold.
    int StatusDebitoCliente();
    // The fiscal mode typed or chosen: only one of the station's choices (OpcoesModoFiscal) is taken.
    void DefinirModoFiscal(const QString& np);
    // The doctor of a programme sale typed or chosen: its name, CRM and state, the prescription
    // dated today; an unknown code says "Código não encontrado!" and clears the doctor (false).
    bool SelecionarMedico(int codigo);
    // The sale's customer for the credit bureau's query: "pessoa" ("F" or "J"), "cpf", "cnpj",
    // "nome", "nascimento"; the refusal's text when there is none to ask about (empty: asked).
    QString ClienteConsultaSPC(QVariantMap* cliente) const;
    void DefinirDataPrescricao(const QDate& data);
    // The document typed (an optician loads the order's products; see the rule in the source);
    // false when it was refused or rewritten, the cursor staying in the box.
    bool DefinirDocumento(const QString& texto);
    // The optical order chosen in its search: recorded as the document, nothing loaded.
    void EscolherDocumento(int codigo);
    // The emission date typed (only where the station lets it change); an invalid one is today.
    void DefinirEmissao(const QDate& data);

    // ---- rows brought from other documents ----
    // Appends a configured row through the post rule (and the stock check when asked); the row's
    // index, or -1 when the stock check took it out.
    int AcrescentarItem(ItemAberto it, bool verificarEstoque);
    void AcrescentarServico(ServicoAberto s);
    // The header's observations and discount brought from the origin.
    void DefinirObservacoes(const QStringList& obs);
    void DefinirDescontoCabecalho(Currency desconto, Decimal porc);
    // The appointment the sale is made for, its observation and the sale type the sale starts with.
    void DefinirAgenda(int codigo, const QString& obs);
    // The table or room the sale closes, its service percentage and the advance already paid.
    void DefinirMesa(int numero, Decimal comissao, Currency adiantamento);
    void DefinirCargaMesa(int ultimoItem, int ultimoAdiantamento, std::optional<QString> estadia = std::nullopt,
                          std::optional<QString> linhas = std::nullopt);
    // A pull's writes (its rows and what it brings to the header), its questions to the clerk among
    // them, so outside any transaction (no question waits while a transaction is open), made whole
    // or not at all: failed midway (the connection lost at one of its questions), the rows it wrote
    // are taken out again, told by `origem` (the condition on its number, $1, that picks them in
    // the item table and in the service table: only the pull's, since a document already in the sale
    // is never pulled again) and the header is as before, at once or, the connection down, once the
    // sale is read again from its tables (RecarregarDasTabelas, after the connection is made again).
    // The error goes on to the caller.
    struct OrigemPuxada {
        QString itens, servicos;  // the conditions in TmpVendas2 and TmpVendas6
        int numero = 0;
    };
    void PuxarInteiro(const std::function<void()>& escrita, const OrigemPuxada& origem);
    // The rows of pulls that failed midway taken out now, the sale read again from its tables (an
    // EDatabaseError when the connection is still down); true when there were any.
    bool RetirarPuxadasPendentes();
    // A budget pulled into the sale, with its header's version as read before its lines.
    // The versions are kept with the sale's header row: a sale taken up after the program closed
    // still takes off the advances and compares the origins as the screen pulled them.
    void DefinirOrcamentoPuxado(int numero, const QString& versao);
    void DefinirOrdemPuxada(int numero, const QString& adiantamento);
    // The advance paid on a service order as its version (DefinirOrdemPuxada) holds it.
    static Currency AdiantamentoDaVersao(const QString& versao);
    void DefinirOticaPuxada(int numero, const QString& versao);

    // ---- services ----
    const std::vector<ServicoAberto>& Servicos() const { return servicos_; }
    // A service typed by code ("Código não encontrado!" when there is none).
    bool IncluirServico(int codigo);
    void AlterarValorServico(int linha, Currency valor);
    // The value as typed in the service's cell: a figure its column cannot hold (a barcode read into
    // it, even one past what a money value holds), or a total the line's column cannot hold, is
    // refused naming its field and the line keeps what it had.
    void AlterarValorServicoDigitado(int linha, const Decimal& valor);
    // A quantity of 0 or less (or none) is 1; one its column cannot hold, or whose total the line's
    // column cannot hold, is refused as the typed value is.
    void AlterarQtdServico(int linha, Decimal qtd);
    bool ExcluirServico(int linha);
    void DefinirVendedor(int codigo, const QString& nome);
    // The login of the chosen seller (empty without one, or when the seller has none).
    QString LoginVendedor() const;
    void GravarCabecalho();   // writes the header when it changed since the last write

    // ---- state ----
    const std::vector<ItemAberto>& Itens() const { return itens_; }
    const std::vector<LinhaGradeAberta>& Grade() const { return grade_; }
    const std::vector<LinhaLoteAberta>& Lote() const { return lote_; }
    const CabecalhoAberto& Cabecalho() const { return cab_; }
    void LembrarValeCompra(bool usar) { cab_.usarValeCompra = usar; }
    // A sale without a seller goes through only where the shop has registered none (a shop where the
    // owner sells alone); asks the database only when the header has no seller.
    bool VendedorDispensado() const;
    const ParametrosVendaTela& Parametros() const { return par_; }
    ParametrosVendaTela& Parametros() { return par_; }
    const UFuncoesVendas::TabelasVenda& Tabelas() const { return t_; }
    int Estacao() const { return t_.estacao; }
    bool VendaRecuperada() const { return recuperada_; }
    // The row of an item number (-1 when none).
    int LinhaDoNumero(int numItem) const;
    QSqlDatabase Banco() const { return db_; }

    bool ativarAviso = true;       // warnings and interactive checks on (off while a table is pulled in)
    bool precoGelado = false;      // the frozen price applies to the next product
    bool importando = false;       // a restaurant table is being imported: no scale reading
    // SAT or NFC-e active on the station: the fiscal modes offered and the one a sale starts in.
    bool vSAT = false, vNFCe = false;
    // The price-table picker of a product priced by table (the chosen row, nothing when not
    // confirmed). Default: none is confirmed.
    std::function<std::optional<LinhaTabelaPrecoVenda>(qint64 codigoProduto,
                                                        const std::vector<LinhaTabelaPrecoVenda>& linhas)>
        escolherTabelaPreco;
    // The scale reading (the weight; `convertido` when kilograms became units). Default: the
    // shell's weighing dialog with the station's scale settings.
    std::function<Decimal(bool& convertido)> lerPeso;
    // Called after every change of the rows or the totals.
    std::function<void()> aoMudar;

private:
    void gravarItem(ItemAberto& it);
    void precoPorComprimento(int linha);
    void excluirItemBanco(const ItemAberto& it);
    void registrarExclusao(const ItemAberto& it);
    void esvaziar();
    // A pending sale not taken up: dropped with its items logged as deleted and a row of the log.
    bool descartarPendente();
    // The station's tables hold no sale (not even its header): a drop whose answer was lost is done.
    bool vendaLimpa() const;
    // The post rule of the row (a manager asked when the discount passes the limit), then its write
    // and the totals. False when a refused release left the row without the discount.
    void postar(ItemAberto& it);
    void totalizar();
    void mudou();
    // The advance of each service order pulled here of which no line is left in the sale (all
    // deleted, or none brought) is no longer taken off the sale. Not while a pull is written.
    void soltarAdiantamentosSemLinhas();
    bool puxando_ = false;
    // Pulls that failed midway whose rows are still to be taken out of the station's tables.
    std::vector<OrigemPuxada> puxadasPendentes_;
    void retirarPuxadasPendentes();
    int maiorNumItem() const;
    int resolverLinha(ModoItem modo, int linhaOuNumero);
    // The row an edit command names, its line in res; null when there is none or, with comValor, when
    // its unit value is zero (said to the cashier).
    ItemAberto* linhaEditada(ModoItem modo, int linhaOuNumero, ResultadoItem& res, bool comValor);
    bool quantidadeDoOrcamento(const ItemAberto& it);
    bool comprimentoDoOrcamento(const ItemAberto& it, Decimal comprimento, Decimal pecas);
    bool kitDoOrcamento(const ItemAberto& it);
    std::optional<ItemAberto> configurar(const UFuncoesGerais::ProdutoVenda& p, bool etiqueta);
    Decimal precoDoProduto(const UFuncoesGerais::ProdutoVenda& p) const;
    // The stock and reorder-point check of a row; false when the row was deleted.
    bool verificaEstoque(int linha, Decimal estoque, Decimal pontoPedido, FocoItem* foco);
    bool lerEstoque(qint64 codigo, Decimal* estoque, Decimal* pontoPedido);
    Decimal qtdLoteNaVenda(int lotePk) const;
    void carregar();
    void novoCabecalho();

    QSqlDatabase db_;
    UFuncoesVendas::TabelasVenda t_;
    platform::Interlocutor* quem_ = &platform::caixas();
    bool reservada_ = false;
    int restauracao_ = 0;  // the reservation taken again after a reconnect
    bool recuperada_ = false;
    bool recuperando_ = false;
    bool descartarGuardada_ = false;  // another user's kept sale, its drop released by a manager
    bool tomarDuplicada_ = false;
    std::optional<KitInterrompido> kitEmCurso_;
    // The table, room or web order the kept sale's header names (0: none).
    int origemGuardada() const;
    ParametrosVendaTela par_;
    CabecalhoAberto cab_;
    QString cabGravado_;  // the header as last written
    std::vector<ItemAberto> itens_;
    std::vector<LinhaGradeAberta> grade_;
    std::vector<LinhaLoteAberta> lote_;
    std::vector<ServicoAberto> servicos_;
    void gravarServico(ServicoAberto& s);
    orders::SituacaoCliente situacaoCliente(int codigo);
    std::pair<int, int> faceLida_{-1, 0};  // the customer whose debt picture was read, and the picture
};

}  // namespace TelaVenda
