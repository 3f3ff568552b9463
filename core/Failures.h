#pragma once

#include <array>
#include <exception>
#include <string>
#include <string_view>

// The failures a request can end in. Each carries the text the user is shown;
// the texts have no final period, the error box adds it.
class Exception : public std::exception {
  public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const char* what() const noexcept override { return message_.c_str(); }
    const std::string& Message() const { return message_; }
    virtual const char* ClassName() const { return "Exception"; }

  private:
    std::string message_;
};

// A field's text is not a number.
class EConvertError : public Exception {
  public:
    static constexpr char kClassName[] = "EConvertError";
    explicit EConvertError(std::string_view fieldText);
    const char* ClassName() const override { return kClassName; }
};

// Failures the processor signals.
class EExternal : public Exception {
  public:
    using Exception::Exception;
    const char* ClassName() const override { return "EExternal"; }
};

class EMathError : public EExternal {
  public:
    using EExternal::EExternal;
    const char* ClassName() const override { return "EMathError"; }
};

class EZeroDivide : public EMathError {
  public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
    const char* ClassName() const override { return "EZeroDivide"; }
};

class EInvalidOp : public EMathError {
  public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
    const char* ClassName() const override { return "EInvalidOp"; }
};

class EOverflow : public EMathError {
  public:
    EOverflow() : EMathError("Floating point overflow") {}
    const char* ClassName() const override { return "EOverflow"; }
};

// The failure as one line, "ClassName: message", as the command-line tool writes it.
std::string FailureLine(const Exception& failure);

// The same line as the pieces it is made of, in order, for a writer that puts them out
// without building the line: the message may quote a field as long as a whole input line.
std::array<std::string_view, 3> FailureLinePieces(const Exception& failure);

// The FailureLine of EConvertError for the field's text as three pieces, the text itself the
// middle one: a caller that quotes a field of megabytes writes it from where it lies.
std::array<std::string_view, 3> NotANumberLinePieces(std::string_view fieldText);

// The pieces of a line as one string, built at its final size: a piece may be a field as long
// as a whole input line.
std::string JoinedLine(const std::array<std::string_view, 3>& pieces);
