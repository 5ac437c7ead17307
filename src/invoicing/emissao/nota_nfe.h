#pragma once
// One NF-e of a store and number as the entry form works on it, without a window: the header
// (nota1) written field by field as each is left (changed columns only, by store and number), and
// its children (items, instalments, coupons, volumes, referenced keys) written as they are added,
// each key taken by the store's sequence inside the insert's transaction. Every handler answers
// "ok" or the text to show with the page and field to focus (resposta_emissao.h); no handler asks
// a question: the window asks first and calls the handler with the answer.
//
// While a note is altered its connection holds the note's edit lease (desk/edicao_nfe.h): another
// station opens it read-only, naming the holder. A note the authority already answered (authorised,
// denied, cancelled, voided) or with an open journal row is never altered here.

#include "invoicing/nfe/edicao_nfe.h"
#include "invoicing/nfe/formulario_nfe.h"
#include "invoicing/nfe/loja_nfe.h"
#include "invoicing/emissao/parcelas_nfe.h"
#include "invoicing/emissao/resposta_emissao.h"
#include "invoicing/emissao/servicos_emissao.h"
#include "invoicing/emissao/totais_nfe.h"
#include "platform/currency.h"
#include "platform/decimal.h"
#include "shell/principal/pesquisa/pesquisa.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <exception>
#include <vector>

namespace funcoes {
struct Incerteza;
}

namespace nfeemissao {

// The answer of a posting of the form that failed with `e` (an error): the uncertainty's text
// followed by the error's when its outcome is not known, else the error's own text.
RespostaNFe RespostaFalhaGravacao(const std::exception& e, const funcoes::Incerteza& i, PaginaNFe pagina = PaginaNFe::Nenhuma);

// Texts the form's radios and lists store.
inline const QString kConsumidorNormal = QStringLiteral("0 - Normal");
inline const QString kPresencialNaoSeAplica = QStringLiteral("0 - Não se Aplica");
const QStringList& OpcoesConsumidor();
const QStringList& OpcoesPresencial();
const QStringList& OpcoesFinalidade();   // "0 - Normal" .. "3 - Devolução"
inline const QString kStatusIniciada = QStringLiteral("Iniciada");
inline const QString kStatusEmDigitacao = QStringLiteral("Em Digitação");

struct ContextoEmissaoNFe {
    nfedesk::LojaNFe loja;               // the store selector (empty: hidden, store 1)
    ParametrosEmissaoNFe parametros;
    GeraSequenciaEmissao geraSequencia;
    ServicosEmissaoNFe* servicos = nullptr;  // not owned; the defaults when null
    int estacao = 0;
    QString usuario;
    std::function<QDateTime()> agora;    // the clock (the system's when empty)
};

// One row of the note's items or services as their list shows it (figures as stored, exact).
struct LinhaItemNFe {
    qint64 pk = 0;
    QString codigo, nome, qtd, valorUn, valorTotal;
};

struct CupomNFe {
    qint64 pk = 0;
    int ecf = 0;
    int coo = 0;
    QString modelo;
};

struct VolumeNFe {
    qint64 codigo = 0;
    int quantidade = 0;
    QString especie, marca, numeracao;
    Decimal pesoLiq, pesoBruto;
};

struct ReferenciadaNFe {
    qint64 codigo = 0;
    QString chave;
};

class NotaNFe {
public:
    NotaNFe(QSqlDatabase db, ContextoEmissaoNFe contexto);
    ~NotaNFe();
    NotaNFe(const NotaNFe&) = delete;
    NotaNFe& operator=(const NotaNFe&) = delete;

    // --- the note and its mode ---
    int Numero() const { return m_numero; }
    int Loja() const { return m_loja; }
    // "Salvar e Gerar" enabled: the note is being entered or altered.
    bool Editando() const { return m_editando; }
    bool Inserindo() const { return m_flagInserir; }
    bool Alterando() const { return m_flagAlterar; }
    // Opened while another station alters it: the holder's text (empty otherwise).
    QString Detentor() const { return m_detentor; }
    // Came from a sale whose balance is controlled: customer and product codes locked.
    bool VendaBloqueada() const { return m_vendaBloqueada; }
    const ParametrosEmissaoNFe& Parametros() const { return m_ctx.parametros; }
    QSqlDatabase Conexao() const { return m_db; }
    // The page "Motivo Contingencia" is shown (forms 2 to 5).
    bool MostraContingencia() const;

    // "Nova Nota": a header inserted at once ("Iniciada", the defaults), leased and in editing. One
    // whose commit's answer was lost with the connection not made again is told not known (an
    // error), and the next "Nova Nota" opens it when it stands.
    RespostaNFe Nova();
    // A stored note loaded in browsing (the desk's "Editar Nota"); read-only when another station
    // holds it.
    RespostaNFe Abrir(int numero);
    // "Alterar": the stored state and the authority allow it; `fechar` set when the form must close.
    RespostaNFe Alterar(bool* fechar = nullptr);
    // "Salvar e Gerar", steps 1 to 9.
    RespostaNFe Salvar();
    // The posting check (Lancar): "ok" or the refusal; writes only the recomputed totals.
    RespostaNFe Lancar();

    // Closing: the question is due ("Esta nota ainda não foi gerada...").
    bool PerguntaAoFechar() const { return m_editando && !m_transmitir; }
    // Closing while a header "Nova Nota" wrote may stand, its outcome not known: once the server
    // answers and the header is found it is opened as the form's new note, so that the closing asks
    // about it as about any new note (kept "Em Digitação" for later, or the form stays to finish it)
    // instead of leaving it behind "Iniciada", its number taken and no one typing it. True when opened.
    bool RetomarNovaAoFechar();
    // The last generation's question was answered yes: the form closes and hands the note back.
    bool TransmissaoPedida() const { return m_transmitir; }
    // The answer to it: yes stores "Em Digitação" (a failure is told and the form stays), no tells
    // the user to finish. Ok: the form may close.
    RespostaNFe ResponderFechamento(bool salvarParaDepois);
    // The form closes: empty items removed, the lease given back; the request for the desk
    // (transmit, or print a contingency note) when the generation asked for it.
    std::optional<nfedesk::PedidoGerenciaNFe> Encerrar();

    // --- the header ---
    QVariant Valor(const QString& coluna) const;
    QString Texto(const QString& coluna) const { return Valor(coluna).toString(); }
    Currency Moeda(const QString& coluna) const;
    // A field left: the column written when its value changed (bound, by store and number).
    RespostaNFe Definir(const QString& coluna, const QVariant& valor);
    // Reads the header again from the table.
    void Recarregar();
    QStringList Naturezas() const;
    QStringList Estados() const;  // the states of cidades

    // --- look-ups ---
    static shell::ConfigPesquisa PesquisaCliente();
    static shell::ConfigPesquisa PesquisaTransportadora();
    static shell::ConfigPesquisa PesquisaCidades();
    RespostaNFe DefinirCliente(const QString& codigo);
    RespostaNFe DefinirTransportadora(const QString& codigo);
    RespostaNFe DefinirCidadeEntrega(const QString& codigo);

    // --- freight and delivery ---
    // A freight choice ('0'..'3'); "Sem Frete" clears the delivery place.
    RespostaNFe DefinirFrete(const QString& frete);
    // Leaving the freight radio.
    void SairFrete();
    bool FreteAtivo() const { return Texto(QStringLiteral("frete")) != QLatin1String("3"); }
    bool EntregaEmOutroEndereco() const { return Valor(QStringLiteral("local_entrega")).toInt() == 1 && !Valor(QStringLiteral("local_entrega")).isNull(); }

    // --- items (rows of nota2; the grids fill them) ---
    // "[F2] - Incluir": an empty row of the kind ('P' or 'S'); its pk.
    qint64 IncluirItem(const QString& tipo = QStringLiteral("P"));
    // "[F3] - Excluir" (asked before): the row goes, the totals and the volume follow.
    void ExcluirItem(qint64 pk);
    // AtualizaSQL: the note's empty item rows removed.
    void AtualizaSQL();
    int ContarItens() const;
    // The rows of one kind ('P' or 'S') in the order they were added; none without a note.
    std::vector<LinhaItemNFe> Itens(const QString& tipo) const;

    // --- values and payment ---
    // AtualizaValores: the item totals, the subtotals, the change; header columns written only when
    // they changed, item rows only when a by-unit IPI changed.
    TotaisItensNFe AtualizaValores();
    // AtualizaValores1: subtotals and the note's value from the stored totals.
    void AtualizaValores1();
    // A payment field left ("Dinheiro" .. "Outros"): its column and the change.
    RespostaNFe DefinirPagamento(const QString& coluna, Currency valor);
    // "Troco" or "Débito".
    QString LegendaTroco() const { return Moeda(QStringLiteral("troco")).isNegative() ? QStringLiteral("Débito") : QStringLiteral("Troco"); }
    // "Tipo Pagto" changed while `pagina` is shown: the page to show.
    RespostaNFe DefinirTipoPagamento(const QString& tipo, PaginaNFe pagina);
    // Entering a page: the totals and the page's checks (the page to show instead, the focus).
    RespostaNFe EntrarPagina(PaginaNFe pagina);

    // --- instalments ---
    QStringList Planos() const;
    RespostaNFe EscolherPlano(const QString& descricao);
    RespostaNFe Recalcular(qint64 pk, const QDate& vencimento, Currency valor);
    std::vector<ParcelaNFe> Parcelas() const;

    // --- coupons, volumes, referenced keys ---
    RespostaNFe IncluirCupom(const QString& ecf, const QString& coo, const QString& modelo);
    void ExcluirCupom(qint64 pk);
    std::vector<CupomNFe> Cupons() const;
    RespostaNFe IncluirVolume(const VolumeNFe& v);
    void ExcluirVolume(qint64 codigo);
    std::vector<VolumeNFe> Volumes() const;
    // TotalizaPesoVolumes: the automatic volume from the weighed items.
    void TotalizaPesoVolumes();
    RespostaNFe IncluirReferenciada(const QString& chave);
    void ExcluirReferenciada(qint64 codigo);
    std::vector<ReferenciadaNFe> Referenciadas() const;

    // --- imports (orders, NF-e files): a whole note written inside the importer's transaction ---
    // "Nova Nota" under a number given (the file's own) instead of the store's next one.
    RespostaNFe NovaComNumero(int numero);
    // A stored note an import rewrites: loaded, leased and in editing as a new note; false when
    // another station holds the lease.
    bool TomarParaImportar(int numero);
    // An import rolled back: no note in the form and the lease given back.
    void Descartar();
    // Several header columns at once (the changed ones, in one statement).
    RespostaNFe DefinirColunas(const std::vector<std::pair<QString, QVariant>>& colunas);
    // The instalments replaced by these.
    void DefinirParcelas(const std::vector<ParcelaNFe>& parcelas) { RegravarParcelas(parcelas); }
    // A key of the store's sequence (items, children), inside the caller's transaction.
    int NovaChave(const QString& tabela, const QString& coluna) { return Sequencia(tabela, coluna); }
    const ContextoEmissaoNFe& Contexto() const { return m_ctx; }

private:
    // A header "Nova Nota" wrote whose commit's answer was lost with the connection not made again.
    struct NovaIncerta {
        int numero = 0;
        QDate emissao;
        QString hora;
    };
    RespostaNFe CriarNova(std::optional<int> numeroDado);
    // Whether that header stands, held by no form.
    bool CabecalhoNovoGravado(const NovaIncerta& n);
    // The new header opened in editing with its lease.
    RespostaNFe AbrirNova(int numero);
    ServicosEmissaoNFe& Servicos() const;
    QDateTime Agora() const;
    int Sequencia(const QString& tabela, const QString& coluna);
    funcoes::Parametros Chave(funcoes::Parametros p = {}) const;
    void Carregar(int numero);
    // Writes the columns whose value changed, in one statement; the header copy follows.
    void Gravar(const std::vector<std::pair<QString, QVariant>>& colunas);
    bool MesmoValor(const QString& coluna, const QVariant& a, const QVariant& b) const;
    RespostaNFe SomenteEdicao() const;
    // The refusal of an alteration by what the note's row just read records (settled, a journal
    // row open, a desk sending it now), or ok.
    RespostaNFe RecusaDoEstadoGravado();
    RespostaNFe ChecarContingencia() const;
    RespostaNFe ChecarReferencias() const;
    void LimparItensVazios();
    void RegistrarGeracao(const GeracaoNFe& g);
    // What the clerk reads of a generation whose recording's outcome is not known.
    RespostaNFe GeracaoIncerta(const std::exception& e) const;
    void VoltarEmDigitacao(bool limparXml);
    void RegravarParcelas(const std::vector<ParcelaNFe>& parcelas);
    int ContarReferenciadas() const;

    QSqlDatabase m_db;
    ContextoEmissaoNFe m_ctx;
    std::unique_ptr<ServicosEmissaoNFe> m_padrao;
    nfedesk::EdicaoNFe m_edicao;
    int m_numero = 0;
    int m_loja = 1;
    QSqlRecord m_registro;   // the columns of nota1 (names and types)
    std::map<QString, QVariant> m_cabecalho;
    bool m_editando = false;
    bool m_flagInserir = false;
    bool m_flagAlterar = false;
    bool m_vendaBloqueada = false;
    bool m_transmitir = false;
    bool m_salvando = false;
    QString m_detentor;
    std::optional<NovaIncerta> m_novaIncerta;
};

}  // namespace nfeemissao
