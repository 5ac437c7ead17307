#pragma once

// The send journal of the fiscal-document components (NF-e, NFC-e, CT-e...): a document is never
// issued twice.
//
// Before a batch leaves, each document's signed bytes as sent are written to the folder "pendentes"
// (under Arquivos.PathSalvar) with a state file: batch, receipt, time, state, digest, model, series
// and number. Each processed protocol's authorised envelope (nfeProc, cteProc...) is written there at once, whatever the saving
// settings say. What these writes must not lose goes through the folder's log ("diario.log"): one
// sync before a batch leaves (for all its documents) and one when an answer is stored. An entry stays open until the caller has stored the document and closes it; an
// open entry makes the next send consult the authority first. A lock file per key keeps two
// components that share the folder (the sale's and the query instance) apart.
//
// An NFC-e goes out with its sale's number as the batch: an entry of the sale whose outcome is
// unknown holds back any other key of that sale until it is settled, and one the authority turned
// out to have authorised while nobody got the answer ("retida") holds it back until it is cancelled.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

// States of an entry.
inline const QString kEstadoEnviando = QStringLiteral("enviando");       // sent, answer not yet read
inline const QString kEstadoNaoEnviado = QStringLiteral("nao-enviado");  // the request cannot have left
inline const QString kEstadoRecibo = QStringLiteral("recibo");           // batch received, receipt pending
inline const QString kEstadoProcessado = QStringLiteral("processado");   // protocol processed, nfeProc kept
inline const QString kEstadoRejeitado = QStringLiteral("rejeitado");     // rejected: the key may be sent again
inline const QString kEstadoNaoRecebido = QStringLiteral("nao-recebido"); // unknown to the authority (217)
inline const QString kEstadoCancelado = QStringLiteral("cancelado");     // authorised, then cancelled

struct TEntradaDiario {
    QString Chave;
    QString Lote;
    QString Recibo;
    QString Hora;
    QString Estado;
    QString Digest;
    QString CNPJ;
    int Modelo = 0;
    int Serie = 0;
    int Numero = 0;
    // authorised as found by a consultation, the answer never handed to the document's caller
    bool Retida = false;

    bool Aberta() const { return Estado == kEstadoEnviando || Estado == kEstadoRecibo || Estado == kEstadoProcessado; }
    bool Processada() const { return Estado == kEstadoProcessado; }
    // sent, and what the authority did with it is not known yet
    bool Incerta() const { return Estado == kEstadoEnviando || Estado == kEstadoRecibo; }
};

class TLogDiario;
class TravaArquivo;

class TDiarioEnvio {
public:
    // ASufixoEnviado names the bytes sent: "-nfe.xml" for documents, "-evento.xml" for the events'
    // journal (a folder of its own, keyed by the event's Id digits). ASigla names the processed
    // files after their document ("NFe": "-procNFe.xml", "-procEventoNFe.xml"; "MDFe":
    // "-procMDFe.xml", "-procEventoMDFe.xml"); the NF-e's names that earlier releases gave every
    // document are still read.
    explicit TDiarioEnvio(const QString &APasta, const QString &ASufixoEnviado = QStringLiteral("-nfe.xml"),
                          const QString &ASigla = QStringLiteral("NFe"));
    ~TDiarioEnvio();
    TDiarioEnvio(const TDiarioEnvio &) = delete;
    TDiarioEnvio &operator=(const TDiarioEnvio &) = delete;

    const QString &Pasta() const { return FPasta; }

    // Takes the lock of a key; false when another instance holds it.
    bool Travar(const QString &AChave);
    void Destravar(const QString &AChave);

    // Writes the bytes sent (also as the version of their digest) and the state before sending,
    // on disk when it returns (at ConcluirGrupo inside a group).
    void RegistrarEnvio(const TEntradaDiario &AEntrada, const QByteArray &AXMLAssinado);
    // Between these the durable writes share one sync, made when the outermost group ends.
    void IniciarGrupo();
    void ConcluirGrupo();
    void AbandonarGrupo();
    void AtualizarEstado(const QString &AChave, const QString &AEstado, const QString &ARecibo = QString());
    void GravarProcessado(const QString &AChave, const QByteArray &ANFeProc);
    // What a query of the key settles: unknown to the authority (217) marks the entry; a document the
    // query found authorised (`AAutorizado`) is kept as processed with its envelope, and true.
    bool AssentarConsulta(const QString &AChave, int ACStat, bool AAutorizado, const QByteArray &AEnvelope);

    bool Ler(const QString &AChave, TEntradaDiario &AEntrada) const;
    QByteArray XMLEnviado(const QString &AChave) const;
    // A version of the key sent earlier with the given digest; empty when none.
    QByteArray XMLEnviadoComDigest(const QString &AChave, const QString &ADigest) const;
    QByteArray NFeProc(const QString &AChave) const;
    // A registered event's procEventoNFe, kept at once whatever the saving settings say (it marks the
    // entry processed).
    void GravarProcEvento(const QString &AId, const QByteArray &AProcEvento);
    QByteArray ProcEvento(const QString &AId) const;

    // Open entries, oldest first.
    QList<TEntradaDiario> Pendentes() const;
    // An open entry of the same issuer, model, series and number under another key.
    bool OutraChaveDoNumero(const TEntradaDiario &AEntrada, TEntradaDiario &AOutra) const;
    // The same among open entries already read with Pendentes.
    static bool OutraChaveDoNumero(const QList<TEntradaDiario> &APendentes, const TEntradaDiario &AEntrada,
                                   TEntradaDiario &AOutra);
    // The NFC-e entries of the same issuer and sale (batch) under other keys that hold the sale back:
    // outcome unknown, or authorised and retained.
    QList<TEntradaDiario> OutrasDaVenda(const TEntradaDiario &AEntrada) const;
    static QList<TEntradaDiario> OutrasDaVenda(const QList<TEntradaDiario> &APendentes, const TEntradaDiario &AEntrada);
    // Marks a processed entry as retained (its document authorised without its caller knowing).
    void Reter(const QString &AChave);
    // Closes the entry once the caller stored the document: its files are removed.
    void Fechar(const QString &AChave);

    // The durable writes (syncs to disk) of every journal of the process so far.
    static int GravacoesDuraveis();
    // The time those durable writes took (waiting for the disk), in nanoseconds.
    static qint64 TempoDasGravacoesDuraveis();
    // The openings of a journal's log by every journal of the process so far (one per record, one
    // per group of records).
    static int AberturasDoLog();

private:
    QString Arquivo(const QString &AChave, const QString &ASufixo) const;
    void GravarEstado(const TEntradaDiario &AEntrada, bool ADuravel);
    // A file of the folder written through the log; durable: synced (or at the group's end).
    void Gravar(const QString &ANome, const QByteArray &ADados, bool ADuravel);
    void Registrar(char AOp, const QString &ANome, const QByteArray &ADados, bool ADuravel);
    // Plays the log back and rewrites it with what is still open.
    void Recuperar();
    void Compactar(TLogDiario &ALog);

    QString FPasta;
    QString FSufixoEnviado;
    QString FProc, FProcEvento;  // "-procNFe.xml", "-procEventoNFe.xml" by the document's name
    std::map<QString, std::unique_ptr<TravaArquivo>> FTravas;
    int FGrupo = 0;
    bool FSincronizarGrupo = false;
    std::unique_ptr<TLogDiario> FLogGrupo; // the log, open while a group lasts
};

// A group of durable writes with one sync at Concluir; a group left without it (an exception on
// the way) syncs nothing, and what it wrote must not be relied on.
class TGrupoDiario {
public:
    explicit TGrupoDiario(TDiarioEnvio &ADiario) : FDiario(ADiario) { FDiario.IniciarGrupo(); }
    ~TGrupoDiario()
    {
        if (!FConcluido)
            FDiario.AbandonarGrupo();
    }
    TGrupoDiario(const TGrupoDiario &) = delete;
    TGrupoDiario &operator=(const TGrupoDiario &) = delete;
    void Concluir()
    {
        FConcluido = true;
        FDiario.ConcluirGrupo();
    }

private:
    TDiarioEnvio &FDiario;
    bool FConcluido = false;
};

// Gives back a key's lock, taken with Travar, when the scope ends.
struct TChaveTravada {
    TDiarioEnvio &Diario;
    QString Chave;
    ~TChaveTravada() { Diario.Destravar(Chave); }
};

QString DigestParaNome(const QString &ADigest);

// The two journals of a document component: its documents' (files named "<key><sufixo>") under the
// pending folder, and its events' in "eventos/" below it; each opened again when the folder changes.
class TDiariosComponente {
public:
    explicit TDiariosComponente(const QString &ASufixoDocumento, const QString &ASigla = QStringLiteral("NFe"))
        : FSufixo(ASufixoDocumento), FSigla(ASigla)
    {
    }
    TDiarioEnvio &Documentos(const QString &APastaPendentes);
    TDiarioEnvio &Eventos(const QString &APastaPendentes);

private:
    QString FSufixo, FSigla;
    std::unique_ptr<TDiarioEnvio> FDocumentos, FEventos;
    QString FPastaDocumentos, FPastaEventos;
};
