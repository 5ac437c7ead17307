#pragma once
// The services of the loopback authority beside the documents: the national DF-e distribution
// (an NSU-numbered store of documents and events naming the certificate's CNPJ), the taxpayer
// registry and the NFC-e CSC administration. Requests are checked against their schemas (215);
// every answer is valid against its own.
//
// Distribution: distNSU answers what follows ultNSU (at most 50 items, 138) or 137 with nothing new;
// a second query with nothing new within the hour for the same CNPJ is answered 656. consNSU and
// consChNFe answer the one item (138; for a key, its procNFe before its summary) or 137. A CNPJ other than the certificate's is refused (593).
// Items go in packed by the stand-in, or as a docZip text given (a damaged one on demand).
// Registry: 111 one record, 112 several, 259 none, 258 an invalid CNPJ, 215 a request off its schema.
// CSC: 150 list, 151 new, 152 revoked, 153 limit of active codes reached, 154 no such code.

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class TDFeSSL;

namespace qvrtest {

// The namespace of the documents and answers the stand-in authority speaks.
inline const QByteArray kNsNFeAutoridade = "http://www.portalfiscal.inf.br/nfe";

struct Contribuinte {
    QString UF, IE, CNPJ, CPF, xNome, xFant;
    int cSit = 1;
    int indCredNFe = 1;
    int indCredCTe = 0;
    QString CNAE = QStringLiteral("4711302");
    QString xLgr, nro, xBairro, xMun;
    QString cMun, CEP;
};

class AutoridadeDFe {
public:
    explicit AutoridadeDFe(QString pastaSchemas, QString csc);
    ~AutoridadeDFe();

    // The service of a message of these kinds ("distribuicao", "cadastro", "csc"), its WSDL name and
    // result element; false for any other message.
    static bool reconhecer(const QByteArray &msg, std::string &servico, QByteArray &wsdl, QByteArray &resultado);
    // The payload of the answer to a message of `servico`, with its status.
    QByteArray responder(const std::string &servico, const QByteArray &msg, const std::string &certificado,
                         int &cStat);

    // --- distribution store ---
    // Packs `xml` (gzip, base64) under the next NSU; the NSU.
    QString publicar(const QByteArray &schema, const QByteArray &xml);
    // Stores the docZip text as given under the next NSU (packed elsewhere, or damaged on purpose).
    QString publicarDocZip(const QByteArray &schema, const QByteArray &docZip);
    // A resNFe_v1.01 / resEvento_v1.01 of a key, as the authority writes them.
    static QByteArray resumoNFe(const QString &chave, const QString &cnpjEmit, const QString &xNome, int cSit = 1);
    static QByteArray resumoEvento(const QString &chave, const QString &cnpjAutor, const QByteArray &tpEvento,
                                   int nSeq, const QByteArray &xEvento);
    QString ultimoNSU() const;
    // Forgets the queries with nothing new (the 656 window).
    void esquecerConsultas();
    // From now on a consChNFe of `chave` is answered as one of `outra` (an answer meant for another request).
    void responderChaveComoOutra(const QString &chave, const QString &outra);
    // The next `vezes` distNSU queries asking past `ult` are answered as one asking from `ult` (an
    // answer meant for an earlier request: its ultNSU does not move past the one asked).
    void responderDistribuicaoDesde(qulonglong ult, int vezes);

    // --- registry ---
    void cadastrar(const Contribuinte &c);

    // --- CSC: the active codes by identifier ---
    std::map<int, QString> cscsAtivos() const;

private:
    struct Item {
        QString nsu;
        QByteArray schema, docZip, conteudo;
    };
    QByteArray validar(const QByteArray &xml, const char *xsd);
    QByteArray distribuicao(const QByteArray &msg, const std::string &certificado, int &cStat);
    QByteArray cadastro(const QByteArray &msg, int &cStat);
    QByteArray csc(const QByteArray &msg, int &cStat);

    mutable std::mutex m;
    QString schemas;
    std::unique_ptr<TDFeSSL> ssl;
    std::vector<Item> itens;
    std::map<QByteArray, std::pair<QDateTime, qulonglong>> semNovidade; // CNPJ -> last 137 and its ultNSU
    std::map<QByteArray, QByteArray> chavesTrocadas;                     // key asked -> key answered
    qulonglong distribuicaoDesde = 0;
    int distribuicaoAtrasada = 0;  // distNSU answers still to give from distribuicaoDesde
    std::vector<Contribuinte> contribuintes;
    std::map<int, QString> cscs;
    int proximoCsc = 8;
};

} // namespace qvrtest
